#pragma once

#include "Request.h"

#include <QObject>

namespace nuvela {

class Form1;

namespace platform {
class Prompts;
}

// What later starts on the same store ask of the running copy: show the window, store it in the
// tray, open the field menu at the pointer (and paste the chosen item), copy a field.
class RemoteRequests : public QObject {
    Q_OBJECT
public:
    RemoteRequests(Form1& form, platform::Prompts& prompts, QObject* parent = nullptr);

    void handle(const nuvela::remote::Request& request);
    // A start while the password is being asked brings the password box forward, and nothing else.
    void bringPasswordForward();

private:
    void openFieldMenu(const remote::Request& request);
    void copy(const QString& name, std::optional<japanese::Conversion> conversion);

    Form1& form_;
    platform::Prompts& prompts_;
    bool toldCannotPaste_ = false;
};

} // namespace nuvela
