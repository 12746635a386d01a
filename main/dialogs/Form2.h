#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nuvela {

class Form1;

// The options dialog: modeless, at most one, filled from the store when it is created and deleted
// when it closes, so that the next opening reads the store again.
class Form2 final : public QDialog {
    Q_OBJECT

public:
    explicit Form2(Form1& main);

    void Form_Load();
    void Command1_Click();
    void Command3_Click();
    void SetPassword();
    void Label1_Click();

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectActions();
    void setLinkColour(const QColor& colour);

    Form1& main_;
    // The four corner buttons with the corner number as their id.
    QButtonGroup* corners_ = nullptr;
    // A click is a left press and release on the label; the second press of a double-click is none.
    bool linkPressed_ = false;
};

} // namespace nuvela
