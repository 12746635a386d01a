#pragma once

#include <QChar>
#include <QObject>

class QLineEdit;

namespace nuvela {

// The postal-code and telephone boxes take only digits and "-" from the keyboard. The rule looks at
// each typed character alone; pasted, dropped or composed text and text set by the program pass.
class NumericFilter final : public QObject {
    Q_OBJECT

public:
    explicit NumericFilter(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Single-byte printable characters other than "0"-"9" and "-": ASCII from the space to "~", and
// half-width katakana. Control characters (DEL among them) and all other characters (kanji, kana,
// full-width digits...) are kept.
bool isDroppedCharacter(QChar c);

// Installs the filter on the box; it lives as long as the box.
void guardNumeric(QLineEdit* box);

} // namespace nuvela
