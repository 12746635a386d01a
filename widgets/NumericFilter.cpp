#include "NumericFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace nuvela {

namespace {

// With Ctrl held a key is an editing command such as Ctrl+V, never a typed character, even where the
// platform hands over its plain letter as the text. QLineEdit inserts nothing for these itself.
bool isCommand(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

NumericFilter::NumericFilter(QObject* parent)
    : QObject(parent)
{
}

// DEL is no typed character: on X11 the Delete key, Shift+Delete and Ctrl+Delete carry it as their text.
bool isDroppedCharacter(QChar c)
{
    const char16_t code = c.unicode();
    const bool singleBytePrintable = (code >= 0x20 && code < 0x7F) || (code >= 0xFF61 && code <= 0xFF9F);
    const bool kept = (code >= u'0' && code <= u'9') || code == u'-';
    return singleBytePrintable && !kept;
}

bool NumericFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || isCommand(*key))
        return false;

    QString kept;
    for (const QChar c : text) {
        if (!isDroppedCharacter(c))
            kept.append(c);
    }
    if (kept == text)
        return false;
    // One press can carry several characters (compressed auto-repeat); the box gets those that pass.
    if (!kept.isEmpty()) {
        QKeyEvent filtered(QEvent::KeyPress, key->key(), key->modifiers(), kept, key->isAutoRepeat());
        QCoreApplication::sendEvent(watched, &filtered);
    }
    return true;
}

void guardNumeric(QLineEdit* box)
{
    box->installEventFilter(new NumericFilter(box));
}

} // namespace nuvela
