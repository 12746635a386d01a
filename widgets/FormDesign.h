#pragma once

#include "Twips.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringView>
#include <QWidget>

#include <utility>
#include <vector>

namespace nuvela {

// A control of a fixed-position form as designed: its design name (the widget's objectName), its
// caption, its place in twips within its parent's client area and its place in the focus order.
struct ControlDesign {
    static constexpr int NoTab = -1;

    const char* name;
    QStringView caption;
    int left, top, width, height;
    int tab = NoTab;
};

// Creates the control as designed: named, captioned where the kind has a caption, and placed.
template <class Control> Control* createControl(const ControlDesign& design, QWidget* parent)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(design.name));
    if constexpr (std::is_base_of_v<QAbstractButton, Control> || std::is_base_of_v<QLabel, Control>)
        control->setText(design.caption.toString());
    else if constexpr (std::is_base_of_v<QGroupBox, Control>)
        control->setTitle(design.caption.toString());
    control->setGeometry(twips::rect(design.left, design.top, design.width, design.height));
    return control;
}

// Creates a form's controls as designed and chains the focus through them by rising design tab
// index once all are there.
class FormBuilder {
public:
    template <class Control> Control* create(const ControlDesign& design, QWidget* parent)
    {
        auto* control = createControl<Control>(design, parent);
        if (design.tab != ControlDesign::NoTab)
            tabOrder_.emplace_back(design.tab, control);
        return control;
    }

    void applyTabOrder();

private:
    std::vector<std::pair<int, QWidget*>> tabOrder_;
};

} // namespace nuvela
