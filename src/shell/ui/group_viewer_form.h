#pragma once
// The group viewer: a panel docked at the left of the main window with a
// toolbar and a tree of the open group and its members, and the "Group" menu
// of the main menu. From it the user creates, opens, shows and closes a group,
// edits descriptions and aliases in place and sends the group to a sibling
// application. Group events raised on worker threads reach it as queued calls,
// and it finds members by position in the group it shows, so events of a group
// that has gone meanwhile are dropped.
#include <QObject>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/application_type.h"
#include "shell/group_members.h"
#include "shell/recorder_group.h"

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {

struct RecorderSession;

class TGroupViewerForm : public QObject, public GroupQuestions {
  Q_OBJECT
 public:
  // Docks the panel into `mainWindow` and puts the "Group" menu after its first menu.
  explicit TGroupViewerForm(QMainWindow& mainWindow);
  // Frees the open group without a close event.
  ~TGroupViewerForm() override;

  // "New Group": the name and description, then the new group, open and shown. True when made.
  bool CreateNewGroup() override;
  std::optional<Member> AskMember(const std::string& initialAlias) override;
  std::filesystem::path LocateTessaro() override;

  // The listener the viewer gives the groups it creates or opens.
  std::shared_ptr<IGroupListener> Listener() const { return listener_; }

  QDockWidget* GroupPnl() const { return panel_; }
  QTreeWidget* TreeView1() const { return tree_; }
  QMenu* Group1() const { return groupMenu_; }
  QToolButton* SendGroupBtn() const { return sendButton_; }
  QAction* NewGrp() const { return newGrp_; }
  QAction* OpenGrp() const { return openGrp_; }
  QAction* SendGrp() const { return sendGrp_; }
  QAction* CloseGrp() const { return closeGrp_; }
  QAction* ShowGrp() const { return showGrp_; }
  QAction* Send2TZ() const { return send2TZ_; }
  QAction* Send2Dulse() const { return send2Dulse_; }
  QAction* Edit1() const { return edit_; }

  // The open dialog of "Open Group" (tests give their own): the chosen file or empty.
  std::function<std::filesystem::path(const std::filesystem::path& folder)> chooseGroupFile;
  // The "Buy Tessaro" form (tests give their own).
  std::function<std::filesystem::path()> locateTessaro;

  // Stores an edited node's text as the in-place editor does.
  void StoreEdit(QTreeWidgetItem* item, const QString& text);
  // Whether a node can be edited in place.
  static bool IsEditable(const QTreeWidgetItem* item);
  // The text an in-place edit starts from (the description nodes without their prefix).
  static QString EditText(const QTreeWidgetItem* item);

  // The texts of a member's node and its eight children.
  struct MemberTexts {
    QString alias;
    std::array<QString, 8> children;
  };
  static MemberTexts TextsOf(const rLogger& member);

  // Called from any thread: the events as queued calls. A member event carries the texts
  // taken where the member changed, so the tree never reads a member another thread changes.
  void PostGroupEvent(uint64_t groupSerial, eGroupField field);
  void PostLoggerEvent(uint64_t groupSerial, int index, eLoggerField field, MemberTexts texts);

 private:
  void BuildActions();
  void BuildPanel(QMainWindow& mainWindow);
  void BuildMenu(QMainWindow& mainWindow);
  void OpenGroupFile();
  void CloseGroup();
  void ShowPanel();
  void SendTo(TApplicationType application);
  void ShowContextMenu(const QPoint& pos);
  void EditSelected();

  void HandleGroupEvent(uint64_t groupSerial, eGroupField field);
  void HandleLoggerEvent(uint64_t groupSerial, int index, eLoggerField field, const MemberTexts& texts);
  void FillTree(const TLoggerGroup& group);
  void AddMemberNode(const MemberTexts& texts);
  QTreeWidgetItem* MembersNode() const;

  QMainWindow& mainWindow_;
  QDockWidget* panel_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QMenu* groupMenu_ = nullptr;
  QMenu* sendMenu_ = nullptr;
  QToolButton* sendButton_ = nullptr;
  QAction *newGrp_, *openGrp_, *sendGrp_, *closeGrp_, *showGrp_, *send2TZ_, *send2Dulse_, *edit_;
  std::shared_ptr<IGroupListener> listener_;
  uint64_t shownSerial_ = 0;  // the group the tree shows
  struct PostTarget;
  std::shared_ptr<PostTarget> target_;
};

// The start-up's group viewer: none in the editions without groups (Velmora-CP, Pellam).
// Groups are kept in the "Groups" folder of `programDir`; the recorder information report
// names the group of `session`'s recorder.
std::unique_ptr<TGroupViewerForm> CreateGroupViewer(QMainWindow& mainWindow, const std::filesystem::path& programDir,
                                                    TApplicationType edition, const RecorderSession& session);

// The tree's time text: "yyyy.mm.dd hh:nn:ss".
std::string GroupTimeText(TDateTime time);

}  // namespace velmora
