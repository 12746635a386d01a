#pragma once

#include "main/window/Services.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace nuvela {

// The main window. Its controls keep their design names; handlers are named by control and event.
// The class is declared once here, while each subsystem defines its handlers in its own folder:
// window/ start-up, shut-down, selection, placement and tray; copy/ the copy actions and hints;
// profile/ saving, the reminder, menu preparation and size modes; dialogs/ the options dialog.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(Services services, QWidget* parent = nullptr);
    ~Form1() override;

    // The load step. Returns false when the program must end before its event loop starts.
    bool Form_Load();
    // The unload step; returns true when it was cancelled and the window stays.
    bool Form_Unload();
    // Once the program is ending no handler runs and nothing more is written.
    bool isEnding() const { return ending_; }

    // Profile selection (window/)
    void LoadProfile();
    void Combo1_GotFocus();
    void userItem_Click(int k);

    // Placement (window/)
    void PlaceAtCorner();
    void placeAtCorner(int corner);

    // Tray (window/)
    void StoreInTray();
    void RestoreFromTray();
    void ExitFromTray();
    void TaskTray1_Notified(int button, int second, int x, int y);

    // Copying (copy/)
    void copyField(int row);
    void combinedCopy(int row);
    void Command24_Click();
    void Command25_Click();
    void ApplyNameAtOnceLayout(bool on);
    void ApplyAddressAtOnceLayout(bool on);
    void showHint(QWidget* over);
    void Text15_DblClick();

    // Saving, menus, size (profile/)
    enum class ReminderForm { TwoButton, ThreeButton };
    // Returns whether the save reached the disk; a failure has been reported to the person.
    bool SaveProfile();
    // Two-button form: returns true when the shown profile must stay (a failed save).
    // Three-button form: returns true when the unload is to be cancelled; Yes and a good No end the program.
    bool AskSaveReminder(ReminderForm form);
    void PrepareFieldMenu();
    void PrepareProfileMenu();
    void ApplySmallLayout();
    void ApplyBigLayout();
    void Command20_Click();

    // Options and titles dialogs, start-up password (dialogs/)
    void Command9_Click();
    // The load's first step; false when the entry was refused and the program must end.
    bool CheckStartupPassword();

    // Controls, with their design names.
    QComboBox* Combo1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr,
              *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr, *Text9 = nullptr, *Text10 = nullptr,
              *Text11 = nullptr, *Text12 = nullptr, *Text13 = nullptr, *Text14 = nullptr, *Text15 = nullptr,
              *Text16 = nullptr, *Text17 = nullptr, *Text18 = nullptr, *Text19 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr, *Command9 = nullptr,
                *Command10 = nullptr, *Command11 = nullptr, *Command12 = nullptr, *Command13 = nullptr,
                *Command14 = nullptr, *Command15 = nullptr, *Command16 = nullptr, *Command17 = nullptr,
                *Command18 = nullptr, *Command19 = nullptr, *Command20 = nullptr, *Command21 = nullptr,
                *Command22 = nullptr, *Command23 = nullptr, *Command24 = nullptr, *Command25 = nullptr;

    // The profile menu and the field menu, shown only from the tray icon.
    QMenu* popup1 = nullptr;
    QAction *user1 = nullptr, *user2 = nullptr, *user3 = nullptr, *user4 = nullptr, *user5 = nullptr, *moto = nullptr,
            *datasave = nullptr, *pend = nullptr;
    QMenu* popup2 = nullptr;
    QAction *myoji = nullptr, *namae = nullptr, *furiganas = nullptr, *furiganan = nullptr, *nickname = nullptr,
            *jyubin = nullptr, *jjuzen = nullptr, *jjukou = nullptr, *jden = nullptr, *jktel = nullptr,
            *jmail = nullptr, *jhome = nullptr, *jiyuu = nullptr, *tname = nullptr, *tyubin = nullptr,
            *tjuzen = nullptr, *tjukou = nullptr, *tden = nullptr, *tmail = nullptr, *jpc = nullptr, *tpc = nullptr;

    // The two modeless dialogs, each at most once.
    QPointer<QDialog> Form2;
    QPointer<QDialog> Form3;

    const Services& services() const { return services_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createMenus();
    void connectCopyActions();
    void connectWindowActions();
    void endProgramNow();
    void followFrame();
    void closeDialogs();
    // Tray (window/)
    void connectTrayActions();
    void startInTray();
    void showMenu(QMenu* menu);
    void minimizeWithoutTray();

    Services services_;
    bool ending_ = false;
    // The corner last applied, kept until the window manager has framed the window: only then is
    // the outer frame known, and the corner is applied again on the real frame.
    int cornerAwaitingFrame_ = 0;
    QMargins knownFrame_;
    // A failed save on the combo box's focus keeps the shown profile until the focus leaves.
    bool keepProfileWhileFocused_ = false;
    int shownProfile_ = 0;
    // The person is told once a run that the window was minimized for want of a tray.
    bool toldNoTray_ = false;
};

} // namespace nuvela
