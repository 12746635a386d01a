#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nuvela {
class Store;
namespace platform {
class Prompts;
}
} // namespace nuvela

namespace nuvela::wizard {

// The setup wizard: one window whose four pages are sets of controls shown in turn. Its controls
// keep their design names; handlers are named by control and event.
class Form1 : public QDialog {
    Q_OBJECT

public:
    Form1(Store& store, platform::Prompts& prompts, QWidget* parent = nullptr);

    // 1 welcome, 2 home data, 3 work data, 4 finish.
    int page() const { return page_; }
    // The slot of the option clicked last on page 4, 0 to 4.
    int profileNumber() const { return profileNumber_; }

    void Command1_Click();
    void Command2_Click();
    void Option_Click(int n);
    // Returns whether the profile reached the store; a failure has been reported to the person.
    bool SaveProfile();

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label21 = nullptr, *Label22 = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr,
           *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr,
           *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr,
           *Label18 = nullptr, *Label19 = nullptr, *Label20 = nullptr, *Label23 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr,
              *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr, *Text9 = nullptr, *Text10 = nullptr,
              *Text11 = nullptr, *Text12 = nullptr, *Text13 = nullptr, *Text14 = nullptr, *Text15 = nullptr,
              *Text16 = nullptr, *Text17 = nullptr, *Text18 = nullptr, *Text19 = nullptr;

private:
    void createPageControls();
    void createFields();
    void createButtons();
    void orderFocus();
    void setFieldsVisible(int fieldPage, bool visible);

    Store& store_;
    platform::Prompts& prompts_;
    int page_ = 1;
    int profileNumber_ = 0;
};

} // namespace nuvela::wizard
