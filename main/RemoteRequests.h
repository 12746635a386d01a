#pragma once

#include "FieldCopier.h"
#include "FillSequence.h"
#include "InputService.h"
#include "MainWindow.h"
#include "Request.h"
#include "WindowListActivation.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

namespace nuvela {

class FormFill;

namespace platform {
class Prompts;
} // namespace platform

// What later starts on the same store ask of the running copy: show the window, store it in the
// tray, open the field menu at the pointer or over the window (and paste the chosen item), copy a
// field.
class RemoteRequests : public QObject {
    Q_OBJECT
public:
    using Respond = std::function<void(const remote::Reply&)>;

    // fill: what fills a form for the fill commands; without it they fill nothing.
    RemoteRequests(MainWindow& form, platform::InputService& input, platform::Prompts& prompts,
                   FormFill* fill = nullptr, QObject* parent = nullptr);

    // respond answers the command: at once, once the field menu has opened, or once a picker program
    // has ended; never after a box.
    void handle(const nuvela::remote::Request& request, Respond respond);
    // A start while the password is being asked brings the password box forward, and nothing else;
    // a start while another box of the start-up is up brings that forward with the window.
    void bringBoxForward();

private:
    // How long the field menu waits on Wayland for the desktop to give the window the keyboard.
    static constexpr std::chrono::milliseconds ActivationWait{1000};

    // What the field menu brought out for itself, to be put back once it closes.
    enum class Brought { Nothing, FromTray, Forward };

    void openFieldMenu(const remote::Request& request, const Respond& respond);
    void openFieldMenuOnceActive(const remote::Request& request, bool ownsInput, const Respond& respond);
    void chooseFromFieldMenu(const remote::Request& request, bool ownsInput, const Respond& respond,
                             Brought brought);
    // Why the menu cannot open now, before it is tried, and why the desktop closed it at once.
    std::optional<QString> whyMenuCannotOpen() const;
    QString whyMenuWasRefused() const;
    void putBack(Brought brought);
    void tellMenuCannotOpen(const QString& why);
    void chooseWithPicker(const remote::Request& request, const Respond& respond);
    // Takes the window in front as the paste's target, unless a paste under way has it; true when taken.
    bool takeInputTarget(const remote::Request& request);
    // Pastes the chosen item once the window that was in front is known.
    void pasteChosenItem(const QString& pasteKeys);
    void endInput();
    void tellCannotPaste(const platform::InputService::Result& why);
    FieldCopier::Copied copy(const QString& name, std::optional<japanese::Conversion> conversion,
                             std::optional<int> profile);
    // A fill answers the command once it is over, filled or stopped.
    void fill(const remote::Request& request, const Respond& respond);
    void fillChosen(const remote::Request& request, const Respond& respond);
    void chooseFillWithPicker(const remote::Request& request, const Respond& respond);
    void runFill(const fill::FillSequence& sequence, const remote::Request& request, const Respond& respond);

    MainWindow& form_;
    platform::InputService& input_;
    platform::Prompts& prompts_;
    FormFill* fill_;
    // A paste under way, from the menu's opening to its end: it has the input service's target.
    bool inputInUse_ = false;
    // How taking the window in front ended, once it has; the paste waits for it.
    std::optional<bool> targetTaken_;
    QString targetDetail_;
    std::function<void()> onceTargetKnown_;
    bool toldCannotPaste_ = false;
    bool toldPasteDeclined_ = false;
    bool tellingMenuCannotOpen_ = false;
    platform::WindowListActivation windowList_;
    // Set while the field menu waits for the window to become active.
    QPointer<QObject> activationWait_;
    // Set while a picker program asks the person.
    QPointer<QObject> picker_;
};

} // namespace nuvela
