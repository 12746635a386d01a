#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace nuvela {

class Form1;

// The profile titles dialog: modeless, at most one, read afresh each time it is created. Its parent
// is the main window, so it outlives the options dialog that opened it.
class Form3 final : public QDialog {
    Q_OBJECT

public:
    explicit Form3(Form1& main);

    void Form_Load();
    void Command1_Click();

    // Text1 … Text5 hold the titles of profiles 0 … 4.
    std::array<QLineEdit*, 5> titleBoxes() const { return {Text1, Text2, Text3, Text4, Text5}; }

    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;

private:
    Form1& main_;
};

} // namespace nuvela
