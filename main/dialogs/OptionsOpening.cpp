#include "main/dialogs/DialogSupport.h"
#include "main/dialogs/Form2.h"
#include "main/dialogs/Form3.h"
#include "main/window/Form1.h"
#include "platform/Twips.h"

namespace nuvela {

namespace {

// Where each dialog's outer frame goes, from the window that opens it.
constexpr int OptionsRightOfMain = 735;
constexpr int TitlesLeftOfOptions = 200;
constexpr int TitlesBelowOptions = 500;

// A dialog that was closed is hidden until its deletion comes round: it counts as gone.
template <class Dialog> Dialog* openDialog(const QPointer<QDialog>& slot)
{
    auto* dialog = qobject_cast<Dialog*>(slot.data());
    return dialog && !dialog->isHidden() ? dialog : nullptr;
}

} // namespace

void Form1::Command9_Click()
{
    if (ending_)
        return;
    auto* options = openDialog<nuvela::Form2>(Form2);
    if (!options) {
        options = new nuvela::Form2(*this);
        Form2 = options;
        options->Form_Load();
    }
    showDialogAt(*options, frameGeometry().topLeft() + QPoint(twips::toPixels(OptionsRightOfMain), 0));
}

void Form2::Command3_Click()
{
    if (main_.isEnding())
        return;
    auto* titles = openDialog<Form3>(main_.Form3);
    if (!titles) {
        titles = new Form3(main_);
        main_.Form3 = titles;
        titles->Form_Load();
    }
    showDialogAt(*titles, frameGeometry().topLeft() +
                              QPoint(-twips::toPixels(TitlesLeftOfOptions), twips::toPixels(TitlesBelowOptions)));
}

} // namespace nuvela
