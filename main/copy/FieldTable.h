#pragma once

#include <QStringView>
#include <span>

class QAction;
class QLineEdit;
class QPushButton;

namespace nuvela {

class Form1;

enum class Group { Home, Work };

// One of the 19 fields of a profile: where the main window shows it, where the store keeps it, and
// what copies it.
struct Field {
    QStringView key;
    Group group;
    QLineEdit* Form1::*box;
    QPushButton* Form1::*clip;
    QAction* Form1::*item;
    const char* itemName;
    QStringView itemCaption;
    // Empty for the free field, whose hint is the person's own title for it.
    QStringView hint;
    bool numeric;
};

// The fields in the order of the design, 0 to 18.
std::span<const Field> fields();
const Field& fieldByKey(QStringView key);

// The order in which a profile is read from the store and written to it.
std::span<const QStringView> loadOrder();
std::span<const QStringView> saveOrder();

} // namespace nuvela
