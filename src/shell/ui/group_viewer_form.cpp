/*
 * Shows the active recorder group as a tree in a dock panel, with actions to create, open, send
 * and close it. Changes arrive through the listener passed to the group, perhaps on a worker
 * thread, and are queued to the GUI thread, where the Handle methods update the tree. Edits go the
 * other way: the delegate calls StoreEdit, which changes the group, and the resulting event
 * rewrites the node. shownSerial_ names the group in the tree, so that late events of another
 * group are dropped.
 */
#include "shell/ui/group_viewer_form.h"
#include "core/ui/qt_text.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <mutex>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "link/info_report.h"
#include "shell/group_handover.h"
#include "shell/group_listeners.h"
#include "shell/group_report_lines.h"
#include "shell/ui/new_group_input_form.h"
#include "shell/ui/open_tessaro_form.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr int kPanelWidth = 185;
// Position of "Members" among the top-level nodes; it follows the order in which FillTree adds
// them: name 0, description 1, creation time 2, members 3.
constexpr int kMembersRoot = 3;
// Has to match the number of texts TextsOf fills in, because nodes are built and rewritten by
// counting up to it.
constexpr int kMemberChildren = 8;
// Used both to build the description nodes and to strip them for editing, so the two stay in step.
const QString kDescriptionPrefix = QStringLiteral("Description: ");

// What an in-place edit of a node changes.
enum NodeKind { kNotEditable = 0, kGroupDescription = 1, kMemberAlias = 2, kMemberDescription = 3 };
// The item data role under which NewNode stores the NodeKind; IsEditable, EditText and StoreEdit
// read it back.
constexpr int kKindRole = Qt::UserRole + 1;

// A time of 0 or less counts as not set and gives, for example, "Started: N/A".
QString TimeOrNA(const char* prefix, TDateTime time) {
  return QString::fromLatin1(prefix) + (time > 0 ? Q(GroupTimeText(time)) : QStringLiteral("N/A"));
}

}  // namespace

// Copies what a member's node shows into strings, so a queued event needs no access to the logger
// later. The order of the children is fixed: HandleLoggerEvent uses the field number as index, and
// AddMemberNode makes the one at LF_Description editable.
TGroupViewerForm::MemberTexts TGroupViewerForm::TextsOf(const rLogger& m) {
  MemberTexts t;
  t.alias = Q(m.Alias());
  t.children = {QStringLiteral("Recorder: ") + Q(TCurrentLogger::GetRecorderLetterAndSerial(m.FType, m.FSerial)),
                QStringLiteral("Sequence: ") + QString::number(m.FSequence),
                kDescriptionPrefix + Q(m.Description()),
                TimeOrNA("Started: ", m.FStarted),
                TimeOrNA("Retrieved: ", m.FRetrieved),
                QStringLiteral("DAB: ") + Q(m.DabString()),
                QStringLiteral("DAT: ") + Q(m.DatString()),
                QStringLiteral("MDD: ") + Q(m.MddString())};
  return t;
}

namespace {

// Tree items are not editable unless the flag is set, so the kind decides both whether an editor
// opens and whether the icon marks the node. The caller adds the item to the tree, which then owns
// it.
QTreeWidgetItem* NewNode(const QString& text, NodeKind kind) {
  auto* item = new QTreeWidgetItem(QStringList{text});
  item->setData(0, kKindRole, int(kind));
  if (kind != kNotEditable) {
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  }
  return item;
}

// The in-place editor: the description nodes are edited without their prefix, and an
// ended edit goes to the group, whose event then rewrites the node.
class GroupTreeDelegate : public QStyledItemDelegate {
 public:
  // The tree is the parent and deletes the delegate; setItemDelegate does not take ownership.
  GroupTreeDelegate(TGroupViewerForm& viewer, QTreeWidget& tree)
      : QStyledItemDelegate(&tree), viewer_(viewer), tree_(tree) {}
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setText(TGroupViewerForm::EditText(tree_.itemFromIndex(index)));
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) viewer_.StoreEdit(tree_.itemFromIndex(index), line->text());
  }

 private:
  TGroupViewerForm& viewer_;
  QTreeWidget& tree_;
};

}  // namespace

// Where the listener posts; cleared when the viewer goes, so late events find nobody.
struct TGroupViewerForm::PostTarget {
  // Held while the listener tests `viewer` and posts, and while the destructor clears it, so the
  // viewer cannot go away halfway through a post.
  std::mutex mutex;
  TGroupViewerForm* viewer = nullptr;
};

namespace {

// Passes both callbacks on to functions, which lets the viewer's constructor supply the handling
// as lambdas.
class ViewerListener : public IGroupListener {
 public:
  ViewerListener(std::function<void(TLoggerGroup&, eGroupField)> group,
                 std::function<void(rLogger&, eLoggerField)> logger)
      : group_(std::move(group)), logger_(std::move(logger)) {}
  void OnGroupChanged(TLoggerGroup& group, eGroupField field) override { group_(group, field); }
  void OnLoggerChanged(rLogger& logger, eLoggerField field) override { logger_(logger, field); }

 private:
  std::function<void(TLoggerGroup&, eGroupField)> group_;
  std::function<void(rLogger&, eLoggerField)> logger_;
};

}  // namespace

// Pads each part with zeros, as in "2024.03.05 07:08:09": 19 characters, well within the buffer,
// and snprintf would cut a longer text.
std::string GroupTimeText(TDateTime time) {
  DateParts d;
  TimeParts t;
  DecodeDateTime(time, d, t);
  char text[32];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d %02d:%02d:%02d", d.year, d.month, d.day, t.hour, t.minute, t.second);
  return text;
}

TGroupViewerForm::TGroupViewerForm(QMainWindow& mainWindow)
    : mainWindow_(mainWindow), target_(std::make_shared<PostTarget>()) {
  setObjectName(QStringLiteral("GroupViewerForm"));
  target_->viewer = this;
  // The lambdas hold this shared pointer and not the viewer, so a group that keeps the listener
  // after the viewer has gone still finds a valid mutex and a null `viewer`.
  auto target = target_;
  // Events may come from worker threads: what a member's node shows is taken there, and
  // the group's serial and the member's position travel with it.
  listener_ = std::make_shared<ViewerListener>(
      [target](TLoggerGroup& group, eGroupField field) {
        std::lock_guard lock(target->mutex);
        if (target->viewer) target->viewer->PostGroupEvent(group.Serial(), field);
      },
      [target](rLogger& logger, eLoggerField field) {
        // Built before the lock is taken, which keeps the mutex for the test and the post alone.
        MemberTexts texts = TextsOf(logger);
        std::lock_guard lock(target->mutex);
        if (target->viewer)
          target->viewer->PostLoggerEvent(logger.FGroup->Serial(), logger.FIndex, field, std::move(texts));
      });
  // The actions come first because the panel and the menu both add them.
  BuildActions();
  BuildPanel(mainWindow);
  BuildMenu(mainWindow);
  SetGroupQuestions(this);
}

TGroupViewerForm::~TGroupViewerForm() {
  {
    // Cleared before the active group is released below, so events from that step no longer reach
    // a viewer being destroyed.
    std::lock_guard lock(target_->mutex);
    target_->viewer = nullptr;
  }
  // Unregisters this viewer, but leaves another object's registration alone.
  if (TheGroupQuestions() == this) SetGroupQuestions(nullptr);
  SetActiveGroup(nullptr);
}

// Makes one QAction for each command; the tool bar and menus share them, so enabling or disabling
// one takes effect in each place it appears.
void TGroupViewerForm::BuildActions() {
  QStyle* style = QApplication::style();
  auto make = [this](const QString& name, const QString& caption, const QString& hint, const QIcon& icon) {
    auto* a = new QAction(icon, caption, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
  };
  newGrp_ = make(QStringLiteral("NewGrp"), QStringLiteral("New Group"), QStringLiteral("Create New Group"),
                 style->standardIcon(QStyle::SP_FileIcon));
  openGrp_ = make(QStringLiteral("OpenGrp"), QStringLiteral("Open Group"), QStringLiteral("Open Existing Group"),
                  style->standardIcon(QStyle::SP_DialogOpenButton));
  sendGrp_ = make(QStringLiteral("SendGrp"), QStringLiteral("Send Group To"),
                  QStringLiteral("Send Group To Another Application"), style->standardIcon(QStyle::SP_ArrowRight));
  closeGrp_ = make(QStringLiteral("CloseGrp"), QStringLiteral("Close Group"), QStringLiteral("Close Group"),
                   style->standardIcon(QStyle::SP_DialogCloseButton));
  closeGrp_->setEnabled(false);
  showGrp_ =
      make(QStringLiteral("ShowGrp"), QStringLiteral("Show Group View"), QStringLiteral("Display Group View"), {});
  send2TZ_ =
      make(QStringLiteral("Send2TZ"), QStringLiteral("Send To Tessaro"), QStringLiteral("Send Group To Tessaro"), {});
  send2Dulse_ = make(QStringLiteral("Send2Dulse"), QString::fromUtf8("Send To Dulsé"),
                     QString::fromUtf8("Send Group To Dulsé"), {});
  edit_ = make(QStringLiteral("Edit1"), QStringLiteral("Edit"), QString(), {});
  edit_->setShortcut(QKeySequence(Qt::Key_F2));
  // Limits F2 to the widget the action is added to and its children; BuildPanel adds it to the
  // tree.
  edit_->setShortcutContext(Qt::WidgetWithChildrenShortcut);

  connect(newGrp_, &QAction::triggered, this, [this] { CreateNewGroup(); });
  connect(openGrp_, &QAction::triggered, this, [this] { OpenGroupFile(); });
  connect(closeGrp_, &QAction::triggered, this, [this] { CloseGroup(); });
  connect(showGrp_, &QAction::triggered, this, [this] { ShowPanel(); });
  connect(send2TZ_, &QAction::triggered, this, [this] { SendTo(atTessaro); });
  connect(send2Dulse_, &QAction::triggered, this, [this] { SendTo(atDulse); });
  connect(edit_, &QAction::triggered, this, [this] { EditSelected(); });
  sendMenu_ = new QMenu(QStringLiteral("Send Group To"), &mainWindow_);
  sendMenu_->setObjectName(QStringLiteral("SendPopupMenu"));
  sendMenu_->addAction(send2TZ_);
  sendMenu_->addAction(send2Dulse_);
  sendGrp_->setMenu(sendMenu_);
}

void TGroupViewerForm::BuildPanel(QMainWindow& mainWindow) {
  panel_ = new QDockWidget(QStringLiteral("Group View"), &mainWindow);
  panel_->setObjectName(QStringLiteral("GroupPnl"));
  // The user cannot close, move or float the panel; CloseGroup hides it and ShowPanel brings it
  // back.
  panel_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  auto* body = new QWidget(panel_);
  auto* toolBar = new QToolBar(body);
  toolBar->setObjectName(QStringLiteral("ToolBar1"));
  toolBar->setIconSize(QSize(32, 32));
  toolBar->addAction(newGrp_);
  toolBar->addAction(openGrp_);
  sendButton_ = new QToolButton(toolBar);
  sendButton_->setObjectName(QStringLiteral("SendGroupBtn"));
  sendButton_->setDefaultAction(sendGrp_);
  // sendGrp_ has no handler of its own, so a click has to open its menu with the two targets.
  sendButton_->setPopupMode(QToolButton::InstantPopup);
  toolBar->addWidget(sendButton_);
  toolBar->addSeparator();
  toolBar->addAction(closeGrp_);
  tree_ = new QTreeWidget(body);
  tree_->setObjectName(QStringLiteral("TreeView1"));
  tree_->setHeaderHidden(true);
  tree_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  tree_->setItemDelegate(new GroupTreeDelegate(*this, *tree_));
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  tree_->addAction(edit_);
  connect(tree_, &QWidget::customContextMenuRequested, this, &TGroupViewerForm::ShowContextMenu);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(toolBar);
  layout->addWidget(tree_, 1);
  panel_->setWidget(body);
  panel_->setMinimumWidth(kPanelWidth);
  mainWindow.addDockWidget(Qt::LeftDockWidgetArea, panel_);
  mainWindow.resizeDocks({panel_}, {kPanelWidth}, Qt::Horizontal);
  panel_->hide();
}

void TGroupViewerForm::BuildMenu(QMainWindow& mainWindow) {
  groupMenu_ = new QMenu(QStringLiteral("Group"), &mainWindow);
  groupMenu_->setObjectName(QStringLiteral("Group1"));
  groupMenu_->addAction(newGrp_);
  groupMenu_->addAction(openGrp_);
  QMenu* sendTo = groupMenu_->addMenu(QStringLiteral("Send Group To"));
  sendTo->setObjectName(QStringLiteral("SendTo1"));
  sendTo->addAction(send2TZ_);
  sendTo->addAction(send2Dulse_);
  groupMenu_->addSeparator();
  groupMenu_->addAction(closeGrp_);
  groupMenu_->addAction(showGrp_);
  showGrp_->setEnabled(false);
  showGrp_->setVisible(false);
  // The menu items show captions only.
  for (QAction* a : groupMenu_->actions()) a->setIconVisibleInMenu(false);
  // Asked anew at each opening of the menu, since the active group can change without passing
  // through this menu.
  connect(groupMenu_, &QMenu::aboutToShow, this, [this, sendTo] {
    sendGrp_->setEnabled(ActiveGroup() != nullptr);
    sendTo->setEnabled(ActiveGroup() != nullptr);
  });
  const QList<QAction*> menus = mainWindow.menuBar()->actions();
  // Becomes the second menu: A, B, C turns into A, Group, B, C. With fewer than two menus the null
  // pointer makes Qt append it.
  mainWindow.menuBar()->insertMenu(menus.size() > 1 ? menus[1] : nullptr, groupMenu_);
}

// Returns false when the input is cancelled or the creation throws, the latter after a message.
// The tree is not touched here: the group gets `listener_`, and FillTree runs from the events that
// come through it.
bool TGroupViewerForm::CreateNewGroup() {
  std::string name, description;
  if (!TNewGroupInputForm::Ask(&mainWindow_, QStringLiteral("New Group"), QStringLiteral("Name"),
                               kInvalidGroupNameChars, QString(), TNewGroupInputForm::Purpose::GroupName, name,
                               description))
    return false;
  try {
    TLoggerGroup::CreateActive(name, description,
                               {listener_, IniGroupListener(), FileGroupListener(), GetRFLoggerAddedListener()},
                               gApplicationType);
  } catch (const std::exception& e) {
    ShowMessageBox("", e.what(), MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

// A cancelled dialog gives an empty optional, which the caller can tell from a member with an
// empty description.
std::optional<GroupQuestions::Member> TGroupViewerForm::AskMember(const std::string& initialAlias) {
  std::string alias, description;
  if (!TNewGroupInputForm::Ask(&mainWindow_, QStringLiteral("Add Sequence To Group"), QStringLiteral("Alias"), "",
                               Q(initialAlias), TNewGroupInputForm::Purpose::Alias, alias, description))
    return std::nullopt;
  return Member{alias, description};
}

// A function set in `locateTessaro` takes the place of the dialog.
fs::path TGroupViewerForm::LocateTessaro() {
  if (locateTessaro) return locateTessaro();
  TOpenTZForm form(&mainWindow_);
  return form.Execute();
}

void TGroupViewerForm::OpenGroupFile() {
  const fs::path folder = GroupsFolder();
  std::error_code ec;
  // Makes sure the dialog has a folder to start in. With the error code argument a failure does
  // not throw, and the dialog opens all the same.
  fs::create_directories(folder, ec);
  fs::path file;
  if (chooseGroupFile) {
    file = chooseGroupFile(folder);
  } else {
    QFileDialog dialog(&mainWindow_, QStringLiteral("Open Group"), Q(folder.string()),
                       QStringLiteral("Groups (*.GRP)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("GRP"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      file = dialog.selectedFiles().front().toStdString();
  }
  // An empty path stands for a cancelled choice, from the dialog as well as from
  // `chooseGroupFile`.
  if (file.empty()) return;
  try {
    TLoggerGroup::OpenFromFile(file, {listener_, IniGroupListener(), FileGroupListener()});
  } catch (const std::exception& e) {
    ShowMessageBox("", e.what(), MB_OK | MB_ICONERROR);
  }
}

// The panel is hidden at once; its tree is emptied by HandleGroupEvent when a GF_Close event comes
// through the queue.
void TGroupViewerForm::CloseGroup() {
  showGrp_->setEnabled(true);
  closeGrp_->setEnabled(false);
  panel_->hide();
  CloseActiveGroup();
}

// Sets showGrp_ and closeGrp_ opposite to each other, as CloseGroup does the other way round. Runs
// for the menu action and after each FillTree.
void TGroupViewerForm::ShowPanel() {
  showGrp_->setEnabled(false);
  closeGrp_->setEnabled(true);
  panel_->show();
}

void TGroupViewerForm::SendTo(TApplicationType application) {
  const uint8_t code = SendGroupToApplication(ActiveGroup(), application);
  // Each result code is shown as a message, a successful one included.
  ShowMessageBox("", SendGroupResultText(code), MB_OK);
}

bool TGroupViewerForm::IsEditable(const QTreeWidgetItem* item) {
  return item && item->data(0, kKindRole).toInt() != kNotEditable;
}

// Gives the text the editor starts with: "Description: Cold store" becomes "Cold store", while an
// alias is returned as it is. A null item gives an empty text.
QString TGroupViewerForm::EditText(const QTreeWidgetItem* item) {
  if (!item) return {};
  QString text = item->text(0);
  const int kind = item->data(0, kKindRole).toInt();
  if ((kind == kGroupDescription || kind == kMemberDescription) && text.startsWith(kDescriptionPrefix))
    text.remove(0, int(kDescriptionPrefix.size()));
  return text;
}

// Sends an ended edit to the group and leaves the node's text alone, so a value refused with an
// exception is reported and the old text stays.
void TGroupViewerForm::StoreEdit(QTreeWidgetItem* item, const QString& text) {
  TLoggerGroup* group = ActiveGroup();
  // An editor can still be open when its group is closed or replaced; the serial keeps its text
  // from going to a different group.
  if (!item || !group || group->Serial() != shownSerial_) return;
  const std::string value = text.toStdString();
  try {
    switch (item->data(0, kKindRole).toInt()) {
      case kGroupDescription: group->SetDescription(value); break;
      case kMemberAlias: {
        // A member's place under "Members" is its position in the group. The range test is needed
        // because the tree is updated through queued events and can lag behind the group.
        const int position = MembersNode()->indexOfChild(item);
        if (position >= 0 && position < group->LoggerCount()) group->GetLogger(position).SetAlias(value);
        break;
      }
      case kMemberDescription: {
        // The description is a child of the member's node, so the parent gives the position.
        const int position = MembersNode()->indexOfChild(item->parent());
        if (position >= 0 && position < group->LoggerCount()) group->GetLogger(position).SetDescription(value);
        break;
      }
      default: break;
    }
  } catch (const std::exception& e) {
    ShowMessageBox("", e.what(), MB_OK | MB_ICONERROR);
  }
}

void TGroupViewerForm::ShowContextMenu(const QPoint& pos) {
  QTreeWidgetItem* item = tree_->itemAt(pos);
  if (!item) return;
  // EditSelected works on the current item, so the node under the pointer must become current
  // before the menu opens.
  tree_->setCurrentItem(item);
  if (!IsEditable(item)) return;
  QMenu menu(tree_);
  menu.setObjectName(QStringLiteral("LoggerPopupMenu"));
  menu.addAction(edit_);
  menu.exec(tree_->viewport()->mapToGlobal(pos));
}

void TGroupViewerForm::EditSelected() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (IsEditable(item)) tree_->editItem(item);
}

// Queued even when the event starts on the GUI thread, so the tree is not changed inside the
// group's own call. The serial travels instead of a reference, as the group may be gone by then,
// and Qt drops the call if the viewer is deleted first.
void TGroupViewerForm::PostGroupEvent(uint64_t groupSerial, eGroupField field) {
  QMetaObject::invokeMethod(
      this, [this, groupSerial, field] { HandleGroupEvent(groupSerial, field); }, Qt::QueuedConnection);
}

void TGroupViewerForm::PostLoggerEvent(uint64_t groupSerial, int index, eLoggerField field, MemberTexts texts) {
  QMetaObject::invokeMethod(
      this,
      [this, groupSerial, index, field, texts = std::move(texts)] {
        HandleLoggerEvent(groupSerial, index, field, texts);
      },
      Qt::QueuedConnection);
}

// Null while the tree is empty, which HandleLoggerEvent tests for.
QTreeWidgetItem* TGroupViewerForm::MembersNode() const { return tree_->topLevelItem(kMembersRoot); }

void TGroupViewerForm::HandleGroupEvent(uint64_t groupSerial, eGroupField field) {
  if (field == GF_Close) {
    // Compared with the group in the tree, because the active one may already be its successor. If
    // group 6 is shown by the time the close of group 5 arrives, the event is ignored and the tree
    // of 6 stays.
    if (groupSerial != shownSerial_) return;
    sendGrp_->setEnabled(false);
    tree_->clear();
    // 0 stands for no group shown.
    shownSerial_ = 0;
    return;
  }
  const TLoggerGroup* group = ActiveGroup();
  if (!group || group->Serial() != groupSerial) return;  // closed or replaced meanwhile
  if (field == GF_Description) {
    if (groupSerial == shownSerial_) tree_->topLevelItem(1)->setText(0, kDescriptionPrefix + Q(group->Description()));
    return;
  }
  // Fields other than the description and the close rebuild the whole tree and bring the panel up.
  sendGrp_->setEnabled(true);
  FillTree(*group);
  ShowPanel();
}

// Builds the tree from the group's present state. The "Members" node has to be added before the
// loop, since AddMemberNode hangs its nodes there; painting is off meanwhile to avoid showing the
// steps.
void TGroupViewerForm::FillTree(const TLoggerGroup& group) {
  tree_->setUpdatesEnabled(false);
  tree_->clear();
  tree_->addTopLevelItem(NewNode(QStringLiteral("Name: ") + Q(group.GetName()), kNotEditable));
  tree_->addTopLevelItem(NewNode(kDescriptionPrefix + Q(group.Description()), kGroupDescription));
  tree_->addTopLevelItem(NewNode(QStringLiteral("Created: ") + Q(GroupTimeText(group.Created())), kNotEditable));
  tree_->addTopLevelItem(NewNode(QStringLiteral("Members"), kNotEditable));
  shownSerial_ = group.Serial();
  for (int i = 0; i < group.LoggerCount(); ++i) AddMemberNode(TextsOf(group.GetLogger(i)));
  MembersNode()->setExpanded(true);
  tree_->setUpdatesEnabled(true);
}

void TGroupViewerForm::AddMemberNode(const MemberTexts& texts) {
  QTreeWidgetItem* node = NewNode(texts.alias, kMemberAlias);
  for (int i = 0; i < kMemberChildren; ++i)
    node->addChild(NewNode(texts.children[std::size_t(i)], i == LF_Description ? kMemberDescription : kNotEditable));
  MembersNode()->addChild(node);
}

void TGroupViewerForm::HandleLoggerEvent(uint64_t groupSerial, int index, eLoggerField field,
                                         const MemberTexts& texts) {
  if (groupSerial != shownSerial_ || !MembersNode() || index < 0) return;
  const TLoggerGroup* group = ActiveGroup();
  if (!group || group->Serial() != groupSerial) return;  // closed or replaced meanwhile
  QTreeWidgetItem* members = MembersNode();
  // A queued addition can concern a member that FillTree has already read from the group. With
  // nodes 0 and 1 present, an addition at index 2 appends a node, while one at index 1 falls
  // through and rewrites the existing node.
  if (field == LF_Added && index == members->childCount()) {
    AddMemberNode(texts);
    return;
  }
  QTreeWidgetItem* node = members->child(index);
  // An index beyond the nodes present has nothing to update.
  if (!node) return;
  if (field == LF_Added || field == LF_Alias) node->setText(0, texts.alias);
  if (field == LF_Added) {
    for (int i = 0; i < kMemberChildren; ++i) node->child(i)->setText(0, texts.children[std::size_t(i)]);
    return;
  }
  // A member's child index is the number of the field that changes it.
  if (field >= LF_Description) node->child(int(field))->setText(0, texts.children[std::size_t(field)]);
}

// Installs the report hook for each edition, then returns null for the two editions that get no
// viewer. The hook keeps a reference to `session`, which must therefore live as long as reports
// can be made.
std::unique_ptr<TGroupViewerForm> CreateGroupViewer(QMainWindow& mainWindow, const fs::path& programDir,
                                                    TApplicationType edition, const RecorderSession& session) {
  // The recorder information report of a radio recorder names its group.
  gRitGroupLines = [&session](std::string& text) {
    // Read at each report, so the lines belong to the recorder current at that moment.
    const TCurrentLogger& logger = CurrentLogger(session);
    GroupReportLines(logger.TypeNr(), uint16_t(logger.SerialNumber()), session.gSequenceNr, text);
  };
  if (edition == atVelmoraCP || edition == atPellam) return nullptr;
  SetGroupsProgramDir(programDir);
  return std::make_unique<TGroupViewerForm>(mainWindow);
}

}  // namespace velmora
