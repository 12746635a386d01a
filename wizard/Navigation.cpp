#include "wizard/Design.h"
#include "wizard/Form1.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nuvela::wizard {

void Form1::setFieldsVisible(int fieldPage, bool visible)
{
    for (const FieldDesign& field : design::fields()) {
        if (field.page != fieldPage)
            continue;
        (this->*field.label)->setVisible(visible);
        (this->*field.box)->setVisible(visible);
    }
}

void Form1::Command2_Click()
{
    switch (page_) {
    case 1:
        Label1->hide();
        Label2->hide();
        Image1->hide();
        setFieldsVisible(2, true);
        Label21->show();
        Label21->setText(design::HomeInstruction.toString());
        Command1->setEnabled(true);
        page_ = 2;
        break;
    case 2:
        setFieldsVisible(2, false);
        setFieldsVisible(3, true);
        Label21->setText(design::WorkInstruction.toString());
        page_ = 3;
        break;
    case 3:
        Label1->show();
        Label1->setText(design::Finished.toString());
        Label22->show();
        Image1->show();
        // Finishing waits for an option clicked on this visit of the page.
        Command2->setText(design::FinishCaption.toString());
        Command2->setEnabled(false);
        setFieldsVisible(3, false);
        Label21->hide();
        Frame1->show();
        page_ = 4;
        break;
    case 4:
        if (SaveProfile())
            accept();
        break;
    }
}

void Form1::Command1_Click()
{
    switch (page_) {
    case 2:
        Label1->show();
        Label2->show();
        Image1->show();
        setFieldsVisible(2, false);
        Label21->hide();
        Command1->setEnabled(false);
        page_ = 1;
        break;
    case 3:
        setFieldsVisible(2, true);
        setFieldsVisible(3, false);
        Label21->setText(design::HomeInstruction.toString());
        page_ = 2;
        break;
    case 4:
        Label1->setText(design::Welcome.toString());
        Label1->hide();
        Label22->hide();
        Image1->hide();
        setFieldsVisible(3, true);
        Label21->show();
        Label21->setText(design::WorkInstruction.toString());
        Command2->setText(design::NextCaptionAfterBack.toString());
        Command2->setEnabled(true);
        Frame1->hide();
        page_ = 3;
        break;
    }
}

void Form1::Option_Click(int n)
{
    profileNumber_ = n;
    Command2->setEnabled(true);
}

} // namespace nuvela::wizard
