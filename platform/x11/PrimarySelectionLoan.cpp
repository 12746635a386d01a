#include "PrimarySelectionLoan.h"

#include "TextRequests.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace nuvela::platform {

namespace {

// A program that does not paste on the keys never asks: PRIMARY is given back after this.
constexpr int RequestWait = 3000;

} // namespace

std::unique_ptr<PrimarySelectionLoan> PrimarySelectionLoan::lend(const QString& text, std::uint32_t target)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    std::unique_ptr<PrimarySelectionLoan> loan(new PrimarySelectionLoan(x11->connection(), target));
    QClipboard* selection = QGuiApplication::clipboard();
    if (const QMimeData* held = selection->mimeData(QClipboard::Selection); held && !held->formats().isEmpty()) {
        loan->before_ = std::make_unique<QMimeData>();
        for (const QString& format : held->formats())
            loan->before_->setData(format, held->data(format));
    }
    selection->setText(text, QClipboard::Selection);
    loan->lent_ = selection->mimeData(QClipboard::Selection);
    qGuiApp->installNativeEventFilter(loan.get());
    QTimer::singleShot(RequestWait, loan.get(), &PrimarySelectionLoan::giveBack);
    return loan;
}

PrimarySelectionLoan::PrimarySelectionLoan(xcb_connection_t* connection, std::uint32_t target)
    : connection_(connection)
    , target_(target)
    , primary_(XCB_ATOM_PRIMARY)
    , clipboard_(atomNamed(connection, "CLIPBOARD"))
{
    textTargets_ = textTargets(connection);
}

PrimarySelectionLoan::~PrimarySelectionLoan()
{
    if (!givenBack_ && qGuiApp)
        giveBack();
}

bool PrimarySelectionLoan::fromTarget(std::uint32_t requestor) const
{
    return clientOf(connection_, requestor) == clientOf(connection_, target_);
}

bool PrimarySelectionLoan::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (givenBack_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST)
        return false;
    const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
    if ((request->selection == primary_ || request->selection == clipboard_) &&
        fetchesText(textTargets_, request->target) && fromTarget(request->requestor)) {
        // Qt serves the request once this filter lets it pass; PRIMARY goes back after that.
        QTimer::singleShot(0, this, &PrimarySelectionLoan::giveBack);
    }
    return false;
}

void PrimarySelectionLoan::giveBack()
{
    if (givenBack_)
        return;
    givenBack_ = true;
    qGuiApp->removeNativeEventFilter(this);
    QClipboard* selection = QGuiApplication::clipboard();
    if (selection->ownsSelection() && selection->mimeData(QClipboard::Selection) == lent_) {
        if (before_)
            selection->setMimeData(before_.release(), QClipboard::Selection);
        else
            selection->clear(QClipboard::Selection);
    }
    QTimer::singleShot(0, this, &PrimarySelectionLoan::ended);
}

} // namespace nuvela::platform
