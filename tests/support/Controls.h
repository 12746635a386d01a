#pragma once

#include <QAction>
#include <QAnyStringView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

// Controls of a form looked up by their design names, as a reader of the design knows them. A
// dialog below the form has controls of the same names: its subtree is not searched.
namespace nuvela::test {

template <class Control> Control* findDesigned(const QObject& root, const QString& name)
{
    for (QObject* child : root.children()) {
        if (auto* control = qobject_cast<Control*>(child); control && child->objectName() == name)
            return control;
        if (qobject_cast<QDialog*>(child))
            continue;
        if (Control* found = findDesigned<Control>(*child, name))
            return found;
    }
    return nullptr;
}

template <class Control> Control* designed(const QObject& form, QAnyStringView name)
{
    Control* control = findDesigned<Control>(form, name.toString());
    if (!control)
        qFatal("%s has no control %s of the expected kind", qPrintable(form.objectName()), qPrintable(name.toString()));
    return control;
}

inline QLineEdit* textBox(const QObject& form, QAnyStringView name)
{
    return designed<QLineEdit>(form, name);
}
inline QPushButton* button(const QObject& form, QAnyStringView name)
{
    return designed<QPushButton>(form, name);
}
inline QLabel* label(const QObject& form, QAnyStringView name)
{
    return designed<QLabel>(form, name);
}
inline QComboBox* comboBox(const QObject& form, QAnyStringView name)
{
    return designed<QComboBox>(form, name);
}
inline QCheckBox* checkBox(const QObject& form, QAnyStringView name)
{
    return designed<QCheckBox>(form, name);
}
inline QRadioButton* option(const QObject& form, QAnyStringView name)
{
    return designed<QRadioButton>(form, name);
}
inline QGroupBox* frame(const QObject& form, QAnyStringView name)
{
    return designed<QGroupBox>(form, name);
}
inline QMenu* menu(const QObject& form, QAnyStringView name)
{
    return designed<QMenu>(form, name);
}
inline QAction* item(const QObject& form, QAnyStringView name)
{
    return designed<QAction>(form, name);
}

// The form's open dialog of this kind: a closed one is hidden until its deletion comes round.
template <class Dialog> Dialog* openDialog(const QObject& form)
{
    for (Dialog* dialog : form.findChildren<Dialog*>(Qt::FindDirectChildrenOnly)) {
        if (!dialog->isHidden())
            return dialog;
    }
    return nullptr;
}

} // namespace nuvela::test
