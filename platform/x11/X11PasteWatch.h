#pragma once

#include "PasteWatch.h"

#include <QAbstractNativeEventFilter>

#include <vector>

struct xcb_connection_t;

namespace nuvela::platform {

// On Qt's own X connection: a paste is the program in front asking the clipboard's owner, Nuvela,
// to convert the clipboard to a text. The program is known by the client part of its window ids,
// which the X server hands out per connection.
class X11PasteWatch final : public PasteWatch, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    X11PasteWatch();
    ~X11PasteWatch() override;

    bool watchProgramInFront() override;
    bool watchCompositorBridge() override;
    bool programTakesPastesLate() const override { return takesPastesLate_; }
    void expectPaste() override;
    void stop() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void startFiltering(xcb_connection_t* connection);

    xcb_connection_t* connection_ = nullptr;
    unsigned int client_ = 0;
    unsigned int clipboard_ = 0;
    std::vector<unsigned int> textTargets_;
    bool filtering_ = false;
    bool expecting_ = false;
    bool takesPastesLate_ = false;
    // Requests for a new claim's text that the compositor makes for itself before the program's.
    int ownFetches_ = 0;
    int ownFetchesLeft_ = 0;
};

} // namespace nuvela::platform
