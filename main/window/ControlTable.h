#pragma once

#include <QStringView>
#include <span>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nuvela {

class Form1;

// The main window as designed: every control's place in twips (client area), caption and tab index.
struct ButtonDesign {
    QPushButton* Form1::*control;
    const char* name;
    QStringView caption;
    int left, top, width, height, tab;
};

struct TextBoxDesign {
    QLineEdit* Form1::*control;
    const char* name;
    int left, top, width, tab;
};

struct LabelDesign {
    QLabel* Form1::*control;
    const char* name;
    QStringView caption;
    int left, top, width, height;
};

struct ComboDesign {
    QComboBox* Form1::*control;
    const char* name;
    int left, top, width, height, tab;
};

namespace design {

constexpr int ClientWidth = 4080;
constexpr int BigClientHeight = 7860;
// The small window's outer height 5500 less the 405 twips of title bar and borders the design assumes.
constexpr int SmallClientHeight = 5095;
constexpr int TextBoxHeight = 270;
constexpr int CreationLeft = 5280;
constexpr int CreationTop = 2520;

std::span<const ButtonDesign> buttons();
std::span<const TextBoxDesign> textBoxes();
std::span<const LabelDesign> labels();
const ComboDesign& combo();

} // namespace design
} // namespace nuvela
