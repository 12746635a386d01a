#include "QtClipboard.h"

#ifdef NUVELA_WITH_WAYLAND
#include "WaylandClipboard.h"
#endif
#ifdef NUVELA_WITH_X11
#include "X11ClipboardClaim.h"
#endif

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace nuvela::platform {

namespace {

// A fill's texts, one after another, without a new claim of the clipboard for each: a program that
// learns of every new claim may drop a paste it is still working on when the next comes (Chromium
// does), and a clipboard manager has nothing to keep of them.
class PasteText final : public QMimeData {
public:
    void setText(const QString& text) { text_ = text; }
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& format) const override { return format == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString& format, QMetaType) const override
    {
        return format == QLatin1String("text/plain") ? QVariant(text_) : QVariant();
    }

private:
    QString text_;
};

} // namespace

QtClipboard::QtClipboard()
    : display_(displayKindNow())
{
}

QtClipboard::~QtClipboard() = default;

bool QtClipboard::setText(const QString& text)
{
#ifdef NUVELA_WITH_WAYLAND
    if (isWaylandSession(display_)) {
        if (!wayland_)
            wayland_ = std::make_unique<WaylandClipboard>();
        // The compositor hands the Wayland selection on to X11 programs itself. Setting the X11 one
        // as well would race with that hand-over, and the compositor could end up offering nothing.
        if (wayland_->setText(text))
            return true;
    }
#endif
    if (!setX11Text(text))
        return false;
    // Compositors without the protocol (mutter, weston) pass an XWayland copy on whatever has the
    // focus; a native Wayland window, though, sets the clipboard only while it has the focus.
    return display_ != DisplayKind::Wayland || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool QtClipboard::setTextToPaste(const QString& text, Claim claim)
{
    // The X11 clipboard itself, even where the compositor's would be set: the paste's request must
    // come to Nuvela, not to XWayland's copy of the compositor's clipboard.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (claim == Claim::Kept && toPaste_ && clipboard->ownsClipboard() && clipboard->mimeData() == toPaste_.get()) {
        static_cast<PasteText*>(toPaste_.get())->setText(text);
        return true;
    }
    const auto claimAnew = [&] {
        auto* data = new PasteText;
        data->setText(text);
        toPaste_ = data;
        clipboard->setMimeData(data);
    };
    claimAnew();
    return claimHolds(claimAnew);
}

std::unique_ptr<QMimeData> QtClipboard::contents()
{
    // What the X server's selections say about themselves is no content, and Qt makes its own.
    static const QStringList selectionTargets{QStringLiteral("TARGETS"), QStringLiteral("MULTIPLE"),
                                              QStringLiteral("TIMESTAMP"), QStringLiteral("SAVE_TARGETS")};
    auto copy = std::make_unique<QMimeData>();
    if (const QMimeData* held = QGuiApplication::clipboard()->mimeData()) {
        for (const QString& format : held->formats()) {
            if (!selectionTargets.contains(format))
                copy->setData(format, held->data(format));
        }
    }
    return copy;
}

void QtClipboard::restore(std::unique_ptr<QMimeData> contents)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!contents || contents->formats().isEmpty())
        clipboard->clear();
    else
        clipboard->setMimeData(contents.release());
}

bool QtClipboard::setX11Text(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    return claimHolds([clipboard, &text] { clipboard->setText(text); });
}

bool QtClipboard::claimHolds(const std::function<void()>& claimAgain)
{
#ifdef NUVELA_WITH_X11
    if (display_ != DisplayKind::X11 && display_ != DisplayKind::XWayland)
        return true;
    if (!x11Claim_)
        x11Claim_ = X11ClipboardClaim::onThisDisplay();
    if (!x11Claim_ || x11Claim_->held())
        return true;
    // Another program's newer claim had not reached Qt yet: claimed again with the present time.
    if (!x11Claim_->catchUpWithServer())
        return false;
    claimAgain();
    return x11Claim_->held();
#else
    (void)claimAgain;
    return true;
#endif
}

} // namespace nuvela::platform
