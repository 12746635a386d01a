#include "main/window/Form1.h"
#include "platform/Twips.h"

#include <QLineEdit>
#include <QPushButton>

namespace nuvela {

namespace {

constexpr int GivenNameLeft = 2040;
constexpr int GivenNameLeftAtOnce = 1320;
constexpr int ClipHeight = 255;
// One row pitch plus the button's own height: the button covers both halves of the address.
constexpr int TallClipHeight = 360 + ClipHeight;

} // namespace

void Form1::ApplyNameAtOnceLayout(bool on)
{
    Command1->setVisible(!on);
    Command2->setVisible(!on);
    const int left = twips::toPixels(on ? GivenNameLeftAtOnce : GivenNameLeft);
    Text17->move(left, Text17->y());
    Text18->move(left, Text18->y());
}

void Form1::ApplyAddressAtOnceLayout(bool on)
{
    Command6->setVisible(!on);
    Command13->setVisible(!on);
    const int height = twips::toPixels(on ? TallClipHeight : ClipHeight);
    Command5->resize(Command5->width(), height);
    Command12->resize(Command12->width(), height);
}

} // namespace nuvela
