#include "main/window/ControlTable.h"
#include "main/window/Form1.h"
#include "platform/SaveFailures.h"
#include "platform/Twips.h"
#include "store/Store.h"
#include "store/StoreKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nuvela {

namespace {

const QString ShrinkCaption = QStringLiteral("縮小(&M)");
const QString EnlargeCaption = QStringLiteral("拡大(&B)");

void setTop(QWidget* control, int top)
{
    control->move(control->x(), twips::toPixels(top));
}

// The modes fix the client height, so the bottom buttons fit under any window manager's frame.
void setClientHeight(QWidget& window, int height)
{
    window.setFixedSize(twips::toPixels(design::ClientWidth), twips::toPixels(height));
}

} // namespace

void Form1::ApplySmallLayout()
{
    Label3->hide();
    Text8->hide();
    Command10->hide();
    setClientHeight(*this, design::SmallClientHeight);
    setTop(Label1, 4440);
    setTop(Command8, 4680);
    setTop(Command9, 4680);
    Command20->setText(EnlargeCaption);
}

void Form1::ApplyBigLayout()
{
    Label3->show();
    Text8->show();
    Command10->show();
    setClientHeight(*this, design::BigClientHeight);
    setTop(Label1, 7200);
    setTop(Command8, 7440);
    setTop(Command9, 7440);
    Command20->setText(ShrinkCaption);
}

void Form1::Command20_Click()
{
    Store& store = services_.store;
    const QString caption = Command20->text();
    const bool shrink = caption == ShrinkCaption;
    if (shrink || caption == EnlargeCaption) {
        store.write(keys::Setting, keys::Okisa, shrink ? keys::Small : keys::Big);
        if (!store.flush())
            platform::reportSettingsNotSaved(services_.prompts, this);
        if (shrink)
            ApplySmallLayout();
        else
            ApplyBigLayout();
    }
    PlaceAtCorner();
}

} // namespace nuvela
