#include "main/window/ControlTable.h"

#include "main/window/Form1.h"

#include <array>

namespace nuvela::design {

namespace {

constexpr QStringView Clip = u"Clip";
constexpr QStringView ProfileCopy = u"プロフィールコピー";

// clang-format off
const std::array<ButtonDesign, 25> Buttons{{
    {&Form1::Command19, "Command19", u"タスクトレイへ収納(&D) ", 1080, 360, 1815, 375, 39},
    {&Form1::Command20, "Command20", u"縮小(&M)", 3120, 360, 855, 375, 40},
    {&Form1::Command1, "Command1", Clip, 1320, 840, 615, 255, 19},
    {&Form1::Command21, "Command21", Clip, 3360, 840, 615, 255, 21},
    {&Form1::Command2, "Command2", Clip, 1320, 1200, 615, 255, 20},
    {&Form1::Command22, "Command22", Clip, 3360, 1200, 615, 255, 22},
    {&Form1::Command3, "Command3", Clip, 3360, 1560, 615, 255, 23},
    {&Form1::Command4, "Command4", Clip, 1200, 1920, 615, 255, 24},
    {&Form1::Command23, "Command23", Clip, 3360, 1920, 615, 255, 45},
    {&Form1::Command5, "Command5", Clip, 3360, 2280, 615, 255, 25},
    {&Form1::Command6, "Command6", Clip, 3360, 2640, 615, 255, 26},
    {&Form1::Command24, "Command24", ProfileCopy, 1560, 3000, 1695, 255, 47},
    {&Form1::Command7, "Command7", Clip, 3360, 3000, 615, 255, 27},
    {&Form1::Command17, "Command17", Clip, 3360, 3360, 615, 255, 28},
    {&Form1::Command16, "Command16", Clip, 3360, 3720, 615, 255, 29},
    {&Form1::Command18, "Command18", Clip, 3360, 4080, 615, 255, 30},
    {&Form1::Command10, "Command10", Clip, 3360, 4920, 615, 255, 31},
    {&Form1::Command11, "Command11", Clip, 3360, 5280, 615, 255, 32},
    {&Form1::Command12, "Command12", Clip, 3360, 5640, 615, 255, 33},
    {&Form1::Command13, "Command13", Clip, 3360, 6000, 615, 255, 34},
    {&Form1::Command25, "Command25", ProfileCopy, 1560, 6360, 1695, 255, 48},
    {&Form1::Command14, "Command14", Clip, 3360, 6360, 615, 255, 35},
    {&Form1::Command15, "Command15", Clip, 3360, 6720, 615, 255, 36},
    {&Form1::Command8, "Command8", u"データの保存(&S)", 360, 7440, 1575, 375, 37},
    {&Form1::Command9, "Command9", u"オプション(&O)", 2400, 7440, 1455, 375, 38},
}};

const std::array<TextBoxDesign, 19> TextBoxes{{
    {&Form1::Text1, "Text1", 120, 840, 1095, 1},
    {&Form1::Text17, "Text17", 2040, 840, 1215, 3},
    {&Form1::Text2, "Text2", 120, 1200, 1095, 2},
    {&Form1::Text18, "Text18", 2040, 1200, 1215, 4},
    {&Form1::Text3, "Text3", 120, 1560, 3135, 5},
    {&Form1::Text4, "Text4", 120, 1920, 975, 6},
    {&Form1::Text19, "Text19", 1920, 1920, 1335, 46},
    {&Form1::Text5, "Text5", 120, 2280, 3135, 7},
    {&Form1::Text6, "Text6", 120, 2640, 3135, 8},
    {&Form1::Text7, "Text7", 120, 3000, 1335, 9},
    {&Form1::Text14, "Text14", 120, 3360, 3135, 10},
    {&Form1::Text15, "Text15", 120, 3720, 3135, 11},
    {&Form1::Text16, "Text16", 120, 4080, 3135, 12},
    {&Form1::Text8, "Text8", 120, 4920, 3135, 13},
    {&Form1::Text9, "Text9", 120, 5280, 855, 14},
    {&Form1::Text10, "Text10", 120, 5640, 3135, 15},
    {&Form1::Text11, "Text11", 120, 6000, 3135, 16},
    {&Form1::Text12, "Text12", 120, 6360, 1335, 17},
    {&Form1::Text13, "Text13", 120, 6720, 3135, 18},
}};

const std::array<LabelDesign, 4> Labels{{
    {&Form1::Label4, "Label4", u"ユーザー:", 120, 120, 855, 255},
    {&Form1::Label2, "Label2", u"自宅用", 120, 480, 615, 255},
    {&Form1::Label3, "Label3", u"勤め先用", 120, 4560, 855, 255},
    {&Form1::Label1, "Label1", u"", 240, 7200, 15, 180},
}};

const ComboDesign Combo{&Form1::Combo1, "Combo1", 960, 0, 2295, 300, 43};
// clang-format on

} // namespace

std::span<const ButtonDesign> buttons()
{
    return Buttons;
}
std::span<const TextBoxDesign> textBoxes()
{
    return TextBoxes;
}
std::span<const LabelDesign> labels()
{
    return Labels;
}
const ComboDesign& combo()
{
    return Combo;
}

} // namespace nuvela::design
