#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace nuvela {

namespace postal {
class PostalDirectory;
}

// Fills an address's first half from its postal-code box when the person's own edit (typing or
// pasting) completes a code, as long as the first half is empty or still holds what was filled
// before: an address the person wrote is never changed. The fill is an edit of the box, so Undo
// takes it back.
class AddressFromPostalCode final : public QObject {
    Q_OBJECT

public:
    // Lives as long as the postal-code box; the directory outlives both boxes.
    AddressFromPostalCode(QLineEdit* postalCode, QLineEdit* addressFirstHalf, postal::PostalDirectory* directory);

    // The boxes were given a profile: whatever the first half holds now is the person's own.
    void forgetFill();

private:
    void postalCodeEdited(const QString& postalCode);

    QLineEdit* addressFirstHalf_;
    postal::PostalDirectory* directory_;
    QString filled_;
};

} // namespace nuvela
