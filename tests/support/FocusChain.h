#pragma once

#include <QStringList>
#include <QWidget>

namespace nuvela::test {

// The design names of the controls that Tab visits from `first` on, once round the window.
inline QStringList tabChain(QWidget* first)
{
    QStringList names;
    QWidget* at = first;
    do {
        if (at->focusPolicy() & Qt::TabFocus)
            names << at->objectName();
        at = at->nextInFocusChain();
    } while (at != first);
    return names;
}

} // namespace nuvela::test
