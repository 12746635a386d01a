#include "FillSetupDialog.h"

#include "ProfileFieldKind.h"
#include "FillStepNames.h"
#include "ProgramEnding.h"
#include "Prompts.h"
#include "SaveFailures.h"
#include "StoreSaving.h"
#include "StepText.h"
#include "Store.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nuvela {

namespace {

enum Column { FieldColumn, PartColumn, ConversionColumn, EntryColumn, KeyColumn, TextColumn, ColumnCount };

const QString BrokenMark = QStringLiteral("（壊れています）");

// The name as one word of a shell's command line, as the person copies it into the desktop's key
// settings: quoted, each ' in it ended, escaped and the quote begun again.
QString shellWord(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString listCaption(const fill::FillSequence& sequence)
{
    QString caption = fill::captionOf(sequence);
    if (sequence.builtIn)
        caption += QStringLiteral(" (%1)").arg(sequence.name);
    if (sequence.isBroken())
        caption += BrokenMark;
    return caption;
}

// The name a new sequence gets, free among the others.
QString freshName(const QString& base, const QStringList& taken)
{
    QString name = base;
    for (int n = 2; taken.contains(name); ++n)
        name = QStringLiteral("%1 %2").arg(base).arg(n);
    return name;
}

} // namespace

FillSetupDialog::FillSetupDialog(Services services, const ProgramEnding& ending,
                                 std::function<Profile()> shownProfile, QWidget* parent)
    : QDialog(parent)
    , services_(services)
    , ending_(ending)
    , shownProfile_(std::move(shownProfile))
{
    setObjectName(QStringLiteral("FillSetupDialog"));
    setWindowTitle(QStringLiteral("一括入力の手順"));
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    connectControls();
    services_.store.refresh();
    sequences_ = fill::readSequences(services_.store);
    showSequences(0);
}

void FillSetupDialog::createControls()
{
    sequenceList = new QListWidget(this);
    sequenceList->setObjectName(QStringLiteral("sequenceList"));
    sequenceList->setAccessibleName(QStringLiteral("手順の一覧"));
    sequenceList->setMaximumWidth(220);
    newButton = new QPushButton(QStringLiteral("新規(&N)"), this);
    copyButton = new QPushButton(QStringLiteral("複製(&C)"), this);
    deleteButton = new QPushButton(QStringLiteral("削除(&D)"), this);
    sequenceUpButton = new QPushButton(QStringLiteral("上へ"), this);
    sequenceDownButton = new QPushButton(QStringLiteral("下へ"), this);
    newButton->setObjectName(QStringLiteral("newButton"));
    copyButton->setObjectName(QStringLiteral("copyButton"));
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    sequenceUpButton->setObjectName(QStringLiteral("sequenceUpButton"));
    sequenceDownButton->setObjectName(QStringLiteral("sequenceDownButton"));

    auto* sequenceButtons = new QGridLayout;
    sequenceButtons->addWidget(newButton, 0, 0);
    sequenceButtons->addWidget(copyButton, 0, 1);
    sequenceButtons->addWidget(deleteButton, 0, 2);
    sequenceButtons->addWidget(sequenceUpButton, 1, 0);
    sequenceButtons->addWidget(sequenceDownButton, 1, 1);
    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel(QStringLiteral("手順(&L):"), this);
    listLabel->setBuddy(sequenceList);
    left->addWidget(listLabel);
    left->addWidget(sequenceList, 1);
    left->addLayout(sequenceButtons);

    nameBox = new QLineEdit(this);
    nameBox->setObjectName(QStringLiteral("nameBox"));
    auto* nameLabel = new QLabel(QStringLiteral("名前(&M):"), this);
    nameLabel->setBuddy(nameBox);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(nameBox, 1);

    stepTable = new QTableWidget(0, ColumnCount, this);
    stepTable->setObjectName(QStringLiteral("stepTable"));
    stepTable->setHorizontalHeaderLabels({QStringLiteral("欄"), QStringLiteral("部分"), QStringLiteral("変換"),
                                          QStringLiteral("入れ方"), QStringLiteral("後のキー"),
                                          QStringLiteral("入る内容")});
    stepTable->horizontalHeaderItem(TextColumn)->setToolTip(QStringLiteral("表示中のプロフィールで入る文字"));
    stepTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    stepTable->setSelectionMode(QAbstractItemView::SingleSelection);
    stepTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stepTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    stepTable->horizontalHeader()->setStretchLastSection(true);
    stepTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    addStepButton = new QPushButton(QStringLiteral("欄の追加(&A)"), this);
    removeStepButton = new QPushButton(QStringLiteral("欄の削除(&R)"), this);
    stepUpButton = new QPushButton(QStringLiteral("上へ(&U)"), this);
    stepDownButton = new QPushButton(QStringLiteral("下へ(&W)"), this);
    addStepButton->setObjectName(QStringLiteral("addStepButton"));
    removeStepButton->setObjectName(QStringLiteral("removeStepButton"));
    stepUpButton->setObjectName(QStringLiteral("stepUpButton"));
    stepDownButton->setObjectName(QStringLiteral("stepDownButton"));
    auto* stepButtons = new QHBoxLayout;
    stepButtons->addWidget(addStepButton);
    stepButtons->addWidget(removeStepButton);
    stepButtons->addWidget(stepUpButton);
    stepButtons->addWidget(stepDownButton);
    stepButtons->addStretch(1);

    lineBox = new QLineEdit(this);
    lineBox->setObjectName(QStringLiteral("lineBox"));
    auto* lineLabel = new QLabel(QStringLiteral("手順の行(&T):"), this);
    lineLabel->setBuddy(lineBox);
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(lineLabel);
    lineRow->addWidget(lineBox, 1);

    problemLine = new QLabel(this);
    problemLine->setObjectName(QStringLiteral("problemLine"));
    problemLine->setWordWrap(true);
    problemLine->setStyleSheet(QStringLiteral("color: #b00000;"));
    commandLine = new QLabel(this);
    commandLine->setObjectName(QStringLiteral("commandLine"));
    commandLine->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* right = new QVBoxLayout;
    right->addLayout(nameRow);
    right->addWidget(stepTable, 1);
    right->addLayout(stepButtons);
    right->addLayout(lineRow);
    right->addWidget(problemLine);
    right->addWidget(commandLine);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, ending_.unlessEnding([this] { save(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns, 1);
    whole->addWidget(buttons);
    resize(940, 540);
}

void FillSetupDialog::connectControls()
{
    connect(sequenceList, &QListWidget::currentRowChanged, this, &FillSetupDialog::showSequence);
    connect(newButton, &QPushButton::clicked, this, [this] {
        fill::FillSequence fresh;
        fresh.steps = {fill::FillStep{}};
        addSequence(fresh);
    });
    connect(copyButton, &QPushButton::clicked, this, [this] {
        if (fill::FillSequence* sequence = current())
            addSequence(*sequence);
    });
    connect(deleteButton, &QPushButton::clicked, this, &FillSetupDialog::deleteSequence);
    connect(sequenceUpButton, &QPushButton::clicked, this, [this] { moveSequence(-1); });
    connect(sequenceDownButton, &QPushButton::clicked, this, [this] { moveSequence(1); });
    connect(nameBox, &QLineEdit::textEdited, this, &FillSetupDialog::rename);
    connect(lineBox, &QLineEdit::textEdited, this, &FillSetupDialog::editLine);
    connect(addStepButton, &QPushButton::clicked, this, &FillSetupDialog::addStep);
    connect(removeStepButton, &QPushButton::clicked, this, &FillSetupDialog::removeStep);
    connect(stepUpButton, &QPushButton::clicked, this, [this] { moveStep(-1); });
    connect(stepDownButton, &QPushButton::clicked, this, [this] { moveStep(1); });
}

fill::FillSequence* FillSetupDialog::current()
{
    const int row = sequenceList->currentRow();
    return row >= 0 && row < sequences_.size() ? &sequences_[row] : nullptr;
}

bool FillSetupDialog::currentIsOwn()
{
    const fill::FillSequence* sequence = current();
    return sequence && !sequence->builtIn;
}

void FillSetupDialog::showSequences(int currentRow)
{
    const QSignalBlocker blocker(sequenceList);
    sequenceList->clear();
    for (const fill::FillSequence& sequence : sequences_)
        sequenceList->addItem(listCaption(sequence));
    sequenceList->setCurrentRow(std::clamp(currentRow, 0, int(sequences_.size()) - 1));
    showSequence();
}

void FillSetupDialog::showSequence()
{
    const fill::FillSequence* sequence = current();
    const bool own = currentIsOwn();
    int owned = 0;
    for (const fill::FillSequence& each : sequences_)
        owned += each.builtIn ? 0 : 1;
    const int row = sequenceList->currentRow();
    newButton->setEnabled(owned < MostOwn);
    copyButton->setEnabled(sequence && !sequence->isBroken() && owned < MostOwn);
    deleteButton->setEnabled(own);
    sequenceUpButton->setEnabled(own && row > 0 && !sequences_[row - 1].builtIn);
    sequenceDownButton->setEnabled(own && row + 1 < sequences_.size());
    nameBox->setReadOnly(!own);
    lineBox->setReadOnly(!own);
    nameBox->setText(sequence ? fill::captionOf(*sequence) : QString());
    lineBox->setText(!sequence                ? QString()
                     : sequence->isBroken()   ? sequence->storedLine
                                              : fill::formatSteps(sequence->steps));
    lineBox->setCursorPosition(0);
    showSteps();
}

void FillSetupDialog::showSteps()
{
    const fill::FillSequence* sequence = current();
    const bool own = currentIsOwn();
    const int selected = stepTable->currentRow();
    stepTable->setRowCount(0);
    if (sequence) {
        stepTable->setRowCount(int(sequence->steps.size()));
        for (int row = 0; row < sequence->steps.size(); ++row) {
            const fill::FillStep& step = sequence->steps[row];
            stepTable->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
            if (own) {
                stepTable->setCellWidget(row, FieldColumn, fieldChoice(row, step));
                stepTable->setCellWidget(row, PartColumn, partChoice(row, step));
                stepTable->setCellWidget(row, ConversionColumn, conversionChoice(row, step));
                stepTable->setCellWidget(row, EntryColumn, entryChoice(row, step));
                stepTable->setCellWidget(row, KeyColumn, keyChoice(row, step));
            } else {
                stepTable->setItem(row, FieldColumn, new QTableWidgetItem(fieldName(step.field, services_.store)));
                stepTable->setItem(row, PartColumn, new QTableWidgetItem(partName(step.part)));
                stepTable->setItem(row, ConversionColumn, new QTableWidgetItem(conversionName(step.conversion)));
                stepTable->setItem(row, EntryColumn, new QTableWidgetItem(entryName(step.entry)));
                stepTable->setItem(row, KeyColumn, new QTableWidgetItem(keyName(step.key)));
            }
        }
    }
    if (selected >= 0 && selected < stepTable->rowCount())
        stepTable->selectRow(selected);
    addStepButton->setEnabled(own && !sequence->isBroken());
    removeStepButton->setEnabled(own && !sequence->isBroken() && sequence->steps.size() > 1);
    stepUpButton->setEnabled(own && !sequence->isBroken());
    stepDownButton->setEnabled(own && !sequence->isBroken());
    showStepTexts();
    showProblem();
}

void FillSetupDialog::showStepTexts()
{
    const fill::FillSequence* sequence = current();
    if (!sequence)
        return;
    const Profile profile = shownProfile_();
    for (int row = 0; row < sequence->steps.size(); ++row) {
        const fill::Piece piece = fill::textOf(sequence->steps[row], profile);
        auto* item = new QTableWidgetItem;
        if (!piece.fits()) {
            item->setText(piece.problem);
            item->setForeground(QColor(0xb0, 0, 0));
        } else if (piece.text.isEmpty()) {
            item->setText(QStringLiteral("（空欄: 何も入れずに次へ）"));
            item->setForeground(palette().placeholderText());
        } else {
            item->setText(piece.text);
        }
        stepTable->setItem(row, TextColumn, item);
    }
}

void FillSetupDialog::showProblem()
{
    const fill::FillSequence* sequence = current();
    if (!sequence) {
        problemLine->clear();
        commandLine->clear();
        return;
    }
    if (sequence->isBroken()) {
        problemLine->setText(QStringLiteral("この手順は壊れているため使えません: ") + sequence->problem);
        commandLine->clear();
        return;
    }
    problemLine->clear();
    commandLine->setText(sequence->builtIn
                             ? QStringLiteral("組み込みの手順は変更できません。「複製」で自分の手順にできます。"
                                              "  実行: nuvela --fill %1")
                                   .arg(sequence->name)
                             : QStringLiteral("実行: nuvela --fill %1").arg(shellWord(sequence->name)));
}

QComboBox* FillSetupDialog::fieldChoice(int row, const fill::FillStep& step)
{
    auto* choice = new QComboBox;
    for (ProfileField field : profileFields())
        choice->addItem(fieldName(field, services_.store), indexOf(field));
    choice->setCurrentIndex(indexOf(step.field));
    connect(choice, &QComboBox::activated, this, [this, row](int index) {
        changeStep(row, [index](fill::FillStep& changed) {
            changed.field = profileFields()[index];
            // What the new field lacks goes back to the plain whole field.
            const auto parts = fill::partsFor(changed.field);
            if (std::find(parts.begin(), parts.end(), changed.part) == parts.end())
                changed.part = fill::FieldPart::Whole;
            if (changed.conversion && !japanese::offers(fieldKind(changed.field), *changed.conversion))
                changed.conversion.reset();
        });
        showSteps();
    });
    return choice;
}

QComboBox* FillSetupDialog::partChoice(int row, const fill::FillStep& step)
{
    auto* choice = new QComboBox;
    for (fill::FieldPart part : fill::partsFor(step.field))
        choice->addItem(partName(part), int(part));
    choice->setCurrentIndex(choice->findData(int(step.part)));
    choice->setEnabled(choice->count() > 1);
    connect(choice, &QComboBox::activated, this, [this, row, choice](int index) {
        const auto part = fill::FieldPart(choice->itemData(index).toInt());
        changeStep(row, [part](fill::FillStep& changed) { changed.part = part; });
    });
    return choice;
}

QComboBox* FillSetupDialog::conversionChoice(int row, const fill::FillStep& step)
{
    auto* choice = new QComboBox;
    choice->addItem(conversionName(std::nullopt), -1);
    for (japanese::Conversion conversion : japanese::conversionsFor(fieldKind(step.field)))
        choice->addItem(conversionName(conversion), int(conversion));
    choice->setCurrentIndex(step.conversion ? choice->findData(int(*step.conversion)) : 0);
    connect(choice, &QComboBox::activated, this, [this, row, choice](int index) {
        const int value = choice->itemData(index).toInt();
        changeStep(row, [value](fill::FillStep& changed) {
            changed.conversion = value < 0 ? std::nullopt : std::optional(japanese::Conversion(value));
        });
    });
    return choice;
}

QComboBox* FillSetupDialog::entryChoice(int row, const fill::FillStep& step)
{
    auto* choice = new QComboBox;
    for (fill::Entry entry : {fill::Entry::Paste, fill::Entry::Type})
        choice->addItem(entryName(entry), int(entry));
    choice->setCurrentIndex(choice->findData(int(step.entry)));
    choice->setToolTip(QStringLiteral("貼り付けを受け付けない欄 (確認用の欄、都道府県のリストなど) はキー入力に"));
    connect(choice, &QComboBox::activated, this, [this, row, choice](int index) {
        const auto entry = fill::Entry(choice->itemData(index).toInt());
        changeStep(row, [entry](fill::FillStep& changed) { changed.entry = entry; });
    });
    return choice;
}

QComboBox* FillSetupDialog::keyChoice(int row, const fill::FillStep& step)
{
    auto* choice = new QComboBox;
    for (fill::KeyAfter key : {fill::KeyAfter::Tab, fill::KeyAfter::Enter, fill::KeyAfter::None})
        choice->addItem(keyName(key), int(key));
    choice->setCurrentIndex(choice->findData(int(step.key)));
    connect(choice, &QComboBox::activated, this, [this, row, choice](int index) {
        const auto key = fill::KeyAfter(choice->itemData(index).toInt());
        changeStep(row, [key](fill::FillStep& changed) { changed.key = key; });
    });
    return choice;
}

void FillSetupDialog::changeStep(int row, const std::function<void(fill::FillStep&)>& change)
{
    fill::FillSequence* sequence = current();
    if (!sequence || sequence->builtIn || row >= sequence->steps.size())
        return;
    change(sequence->steps[row]);
    stepsChanged();
}

void FillSetupDialog::stepsChanged()
{
    fill::FillSequence* sequence = current();
    lineBox->setText(fill::formatSteps(sequence->steps));
    showStepTexts();
}

void FillSetupDialog::addSequence(const fill::FillSequence& from)
{
    fill::FillSequence added = from;
    added.builtIn = false;
    added.problem.clear();
    added.storedLine.clear();
    const QString base = from.name.isEmpty() ? QStringLiteral("新しい手順") : fill::captionOf(from);
    added.name = freshName(fill::isReservedName(base) ? base + QStringLiteral("のコピー") : base, ownNamesBut(nullptr));
    sequences_.append(added);
    showSequences(int(sequences_.size()) - 1);
    nameBox->setFocus();
    nameBox->selectAll();
}

void FillSetupDialog::deleteSequence()
{
    const int row = sequenceList->currentRow();
    if (!currentIsOwn())
        return;
    sequences_.removeAt(row);
    showSequences(row);
}

void FillSetupDialog::moveSequence(int by)
{
    const int row = sequenceList->currentRow();
    const int to = row + by;
    if (!currentIsOwn() || to < 0 || to >= sequences_.size() || sequences_[to].builtIn)
        return;
    sequences_.swapItemsAt(row, to);
    showSequences(to);
}

QStringList FillSetupDialog::ownNamesBut(const fill::FillSequence* sequence) const
{
    QStringList names;
    for (const fill::FillSequence& each : sequences_) {
        if (!each.builtIn && &each != sequence)
            names.append(each.name);
    }
    return names;
}

void FillSetupDialog::recheck(fill::FillSequence& sequence, const QString& line)
{
    const fill::ParsedSteps parsed = fill::parseSteps(line);
    sequence.storedLine = line;
    sequence.problem = fill::problemWithName(sequence.name, ownNamesBut(&sequence));
    if (sequence.problem.isEmpty())
        sequence.problem = parsed.problem;
    if (parsed.problem.isEmpty())
        sequence.steps = parsed.steps;
    sequenceList->currentItem()->setText(listCaption(sequence));
}

void FillSetupDialog::rename(const QString& name)
{
    fill::FillSequence* sequence = current();
    if (!sequence || sequence->builtIn)
        return;
    sequence->name = name;
    recheck(*sequence, lineBox->text());
    showProblem();
}

void FillSetupDialog::editLine(const QString& line)
{
    fill::FillSequence* sequence = current();
    if (!sequence || sequence->builtIn)
        return;
    const bool sound = fill::parseSteps(line).problem.isEmpty();
    recheck(*sequence, line);
    // The table follows a line that reads; a line half typed leaves it as it was.
    if (sound)
        showSteps();
    else
        showProblem();
}

void FillSetupDialog::addStep()
{
    fill::FillSequence* sequence = current();
    if (!sequence || sequence->builtIn || sequence->isBroken())
        return;
    const int row = stepTable->currentRow();
    const int at = row < 0 ? int(sequence->steps.size()) : row + 1;
    sequence->steps.insert(at, fill::FillStep{});
    lineBox->setText(fill::formatSteps(sequence->steps));
    showSteps();
    stepTable->selectRow(at);
}

void FillSetupDialog::removeStep()
{
    fill::FillSequence* sequence = current();
    const int row = stepTable->currentRow();
    if (!sequence || sequence->builtIn || row < 0 || sequence->steps.size() <= 1)
        return;
    sequence->steps.removeAt(row);
    lineBox->setText(fill::formatSteps(sequence->steps));
    showSteps();
}

void FillSetupDialog::moveStep(int by)
{
    fill::FillSequence* sequence = current();
    const int row = stepTable->currentRow();
    const int to = row + by;
    if (!sequence || sequence->builtIn || row < 0 || to < 0 || to >= sequence->steps.size())
        return;
    sequence->steps.swapItemsAt(row, to);
    lineBox->setText(fill::formatSteps(sequence->steps));
    showSteps();
    stepTable->selectRow(to);
}

void FillSetupDialog::save()
{
    // A name that cannot be used would be refused by every fill: said before anything is written.
    for (int row = 0; row < sequences_.size(); ++row) {
        const fill::FillSequence& sequence = sequences_[row];
        if (sequence.builtIn)
            continue;
        const QString problem = fill::problemWithName(sequence.name, ownNamesBut(&sequence));
        if (!problem.isEmpty()) {
            sequenceList->setCurrentRow(row);
            services_.prompts.message(this, QStringLiteral("手順の名前を直してください: ") + problem,
                                      QStringLiteral("一括入力の手順"), platform::MessageIcon::Exclamation,
                                      platform::MessageButtons::Ok, platform::Answer::Ok);
            nameBox->setFocus();
            return;
        }
    }
    services_.store.refresh();
    fill::writeSequences(services_.store, sequences_);
    if (!saveStore(services_.store, services_.prompts, this)) {
        reportSettingsNotSaved(services_.prompts, this);
        return;
    }
    accept();
}

} // namespace nuvela
