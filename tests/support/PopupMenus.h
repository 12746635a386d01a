#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>

namespace nuvela::test {

// The popup menu that is open now, if any.
inline QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// A menu's captions in order, the disabled ones in brackets.
inline QStringList captionsOf(const QMenu* menu)
{
    QStringList captions;
    for (const QAction* item : menu->actions())
        captions << (item->isEnabled() ? item->text() : u'(' + item->text() + u')');
    return captions;
}

} // namespace nuvela::test
