#pragma once

#include <QString>
#include <QStringView>
#include <span>

class QLabel;
class QLineEdit;

namespace nuvela::wizard {

class Form1;

// One data field of pages 2 and 3 as designed, in twips of the client area: the label to the left
// and the box it names.
struct FieldDesign {
    int page;
    QLabel* Form1::*label;
    const char* labelName;
    QStringView caption;
    int labelLeft, labelTop, labelWidth;
    QLineEdit* Form1::*box;
    const char* boxName;
    int boxLeft, boxTop;
    bool numeric;
};

namespace design {

constexpr int ClientLeft = 2820;
constexpr int ClientTop = 4635;
constexpr int ClientWidth = 6465;
constexpr int ClientHeight = 5535;
constexpr int LabelHeight = 255;
constexpr int TextBoxWidth = 2175;
constexpr int TextBoxHeight = 270;

inline constexpr QStringView Title = u"Nuvela! Setup Wizard";
inline constexpr QStringView Welcome = u"ようこそ！Nuvela!のセットアップへ!";
inline constexpr QStringView Finished = u"セットアップ完了";
inline constexpr QStringView HomeInstruction = u"自宅のデータを入力してください。";
inline constexpr QStringView WorkInstruction = u"勤め先のデータを入力してください。";
inline constexpr QStringView NextCaption = u"次へ >(&N)";
// What Back from the last page leaves on the next button: the design caption without its access key.
inline constexpr QStringView NextCaptionAfterBack = u"次へ >";
inline constexpr QStringView FinishCaption = u"完了";

// The word-wrapped texts of the welcome and the finish page, whose runs of spaces push each
// sentence to the start of a new line of the label.
QString introduction();
QString closing();

// The 13 home fields of page 2, then the 6 work fields of page 3, in the order of the design.
std::span<const FieldDesign> fields();

} // namespace design
} // namespace nuvela::wizard
