// Templates from the setup dialogs: saved with a description, listed,
// chosen with "Use Template", described anew and deleted.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "core/model_table.h"
#include "core/recorder_session.h"
#include "platform/ini_file.h"
#include "setup/ui/single_interval_form.h"
#include "setup/ui/template_dialogs.h"
#include "setup_dialog_fixture.h"

namespace velmora::test {
namespace {

using platform::IniFile;

// Templates are made here by working the real dialogs, not by writing files. The tests therefore
// depend on the clock of the fixture, which SaveTemplate moves on, and on the order of saving,
// which sets each entry's index in the list.
class SetupTemplatesTest : public SetupDialogTest {
 protected:
  std::filesystem::path ListFile() const { return dir.path() / "Templets.INI"; }

  // Defines a single interval of `minutes` and saves it as a template described `description`.
  std::string SaveTemplate(uint16_t minutes, const std::string& description) {
    // The description dialog opens from within the OK click further down, so its answer has to be
    // in place before the interval form is run.
    Answer<TTplaForm> describe([&](TTplaForm& form) {
      EXPECT_EQ(form.windowTitle(), "Save NMS as Template");
      EXPECT_EQ(form.LabelFName()->text().toStdString(), gMeasurementDefinition.NmsTemplateName);
      form.PL()->setText(QString::fromStdString(description));
      form.OKBtn()->click();
    });
    EXPECT_TRUE(
        Run<TDefNMSForm>([] { return TDefNMSForm::Execute(true, false, 0, ProgramSession(), ProgramSettings()); },
                         [&](TDefNMSForm& form) {
                           form.HSpin()->setValue(0);
                           form.MSpin()->setValue(minutes);
                           form.SaveAsTemplateChk()->setChecked(true);
                           form.OKBtn2()->click();
                         }));
    EXPECT_EQ(describe.count, 1);
    // One minute, as a fraction of a day.
    now += 1.0 / 1440;  // the next template gets a name of its own
    return gMeasurementDefinition.NmsTemplateName;
  }

  // Reads the file again on each call with a new state, so tests see what was really written and
  // nothing kept from a dialog.
  std::vector<TemplateListEntry> Listed() {
    TTemplateListState state;
    return ReadTemplateList(ListFile(), state);
  }
};

TEST_F(SetupTemplatesTest, SavedTemplatesAreListedWithTheirDescriptions) {
  Recorder(QBXCTDNr, 20);
  const std::string first = SaveTemplate(20, "Deep");
  const std::string second = SaveTemplate(5, "");
  ASSERT_NE(first, second);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "NMS" / (first + ".INI")));
  const std::vector<TemplateListEntry> listed = Listed();
  ASSERT_EQ(listed.size(), 2u);
  const std::string model(gTypeTable[QBXCTDNr].Name);
  EXPECT_EQ(listed[0], (TemplateListEntry{first, "Deep", "Single Interval", model}));
  // An empty description is replaced by a text that starts with the index of the entry, counted
  // from 0, hence 1 for the second template.
  EXPECT_EQ(listed[1], (TemplateListEntry{second, "1 - No description", "Single Interval", model}));
}

TEST_F(SetupTemplatesTest, AnsweringNoToTheDescriptionSavesNothing) {
  Recorder(QBXCTDNr, 20);
  // Only the description is cancelled. The interval form itself is still accepted and Run returns
  // true; just the template is dropped.
  Answer<TTplaForm> refuse([](TTplaForm& form) { form.CancelBtn()->click(); });
  ASSERT_TRUE(Run<TDefNMSForm>([] { return TDefNMSForm::Execute(true, false, 0, ProgramSession(), ProgramSettings()); },
                               [](TDefNMSForm& form) {
                                 form.SaveAsTemplateChk()->setChecked(true);
                                 form.OKBtn2()->click();
                               }));
  EXPECT_EQ(refuse.count, 1);
  EXPECT_FALSE(std::filesystem::exists(ListFile()));
  // is_empty throws for a missing path, so this also relies on the NMS folder being there without
  // any template in it.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "NMS"));
}

TEST_F(SetupTemplatesTest, UseTemplateLoadsTheChosenDefinition) {
  Recorder(QBXCTDNr, 20);
  SaveTemplate(20, "Twenty");
  const std::string five = SaveTemplate(5, "Five");
  // 2 minutes matches neither template (20 and 5), so the 5 seen later can only have come from the
  // chosen one.
  gMeasurementDefinition.NmsSiM = 2;
  Answer<TTemplateForm> choose([](TTemplateForm& form) {
    EXPECT_EQ(form.TemplateName()->count(), 2);
    EXPECT_EQ(form.TemplateLys()->currentText(), "Twenty") << "the entry last chosen";
    form.TemplateLys()->setCurrentIndex(1);
    EXPECT_EQ(form.TemplateName()->currentIndex(), 1) << "the four lists move together";
    EXPECT_EQ(form.PRT()->currentIndex(), 1);
    form.OKBtn()->click();
  });
  int minutesShown = 0;
  ASSERT_TRUE(Run<TDefNMSForm>([] { return TDefNMSForm::Execute(true, false, 0, ProgramSession(), ProgramSettings()); },
                               [&](TDefNMSForm& form) {
                                 EXPECT_EQ(form.MSpin()->value(), 2);
                                 // The click returns only after the template dialog has closed.
                                 // The spin read on the next line therefore already shows the
                                 // loaded template, before OK stores anything.
                                 form.TemplateBtn()->click();
                                 minutesShown = form.MSpin()->value();
                                 form.OKBtn2()->click();
                               }));
  EXPECT_EQ(choose.count, 1);
  EXPECT_EQ(minutesShown, 5);
  EXPECT_EQ(gMeasurementDefinition.NmsSiM, 5);
  EXPECT_EQ(gMeasurementDefinition.NmsTemplateName, five);
  // The default of -1 tells a missing key apart from a remembered index.
  EXPECT_EQ(IniFile(ListFile()).ReadInteger("Count", "Index", -1), 1) << "the choice is remembered";
}

TEST_F(SetupTemplatesTest, DeletedAndRedescribedEntriesAreWrittenOnlyOnOk) {
  Recorder(QBXCTDNr, 20);
  const std::string a = SaveTemplate(1, "A");
  const std::string b = SaveTemplate(2, "B");
  const std::string c = SaveTemplate(3, "C");
  const std::string before = IniFile(ListFile()).GetText();

  // Deleted, then Cancel: the list file stays as it was.
  Answer<TTemplateForm> cancel([](TTemplateForm& form) {
    form.TemplateName()->setCurrentIndex(0);
    form.DeleteTemplatebtn()->click();
    EXPECT_EQ(form.TemplateName()->count(), 2);
    form.CanselBtn()->click();
  });
  // Opens the list directly, without an interval form around it. Cancel gives false, and the
  // deletion made on the form must not reach the file.
  EXPECT_FALSE(ExecuteSelectTemplate(nullptr));
  EXPECT_EQ(IniFile(ListFile()).GetText(), before);

  // Entry 2 described anew with nothing, entry 0 deleted, then OK.
  Answer<TTplaForm> describe([](TTplaForm& form) {
    EXPECT_EQ(form.windowTitle(), "Edit Template Description");
    EXPECT_EQ(form.PL()->text(), "C");
    form.PL()->clear();
    form.OKBtn()->click();
  });
  Answer<TTemplateForm> edit([](TTemplateForm& form) {
    // C is edited while it is still entry 2. Deleting entry 0 first would move it to index 1, and
    // its replacement description would then carry another number.
    form.TemplateName()->setCurrentIndex(2);
    form.EditDescBtn()->click();
    EXPECT_EQ(form.TemplateLys()->itemText(2), "2");
    form.TemplateName()->setCurrentIndex(0);
    form.DeleteTemplatebtn()->click();
    // After the deletion index 0 stands for the former entry 1, so the OK that follows chooses
    // template B.
    EXPECT_EQ(form.TemplateName()->currentIndex(), 0);
    form.OKBtn()->click();
  });
  EXPECT_TRUE(ExecuteSelectTemplate(nullptr));
  EXPECT_EQ(gMeasurementDefinition.NmsTemplateName, b);
  const std::vector<TemplateListEntry> listed = Listed();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].Name, b);
  EXPECT_EQ(listed[1].Name, c);
  // The description was fixed as "2" at the time of editing and is not renumbered, although C is
  // now at index 1.
  EXPECT_EQ(listed[1].Desc, "2");
  EXPECT_TRUE(IniFile(ListFile()).ValueExists("Templates", "2 Name")) << "the removed last key stays, unread";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "NMS" / (a + ".INI"))) << "the definition file stays";
}

TEST_F(SetupTemplatesTest, TheLastTemplateCannotBeDeleted) {
  Recorder(QBXCTDNr, 20);
  SaveTemplate(1, "Only");
  // Delete has no effect on a single entry. The dialog stays usable and OK still chooses that
  // template.
  Answer<TTemplateForm> del([](TTemplateForm& form) {
    form.DeleteTemplatebtn()->click();
    EXPECT_EQ(form.TemplateName()->count(), 1);
    form.OKBtn()->click();
  });
  EXPECT_TRUE(ExecuteSelectTemplate(nullptr));
  EXPECT_EQ(Listed().size(), 1u);
}

TEST_F(SetupTemplatesTest, ADamagedListIsReportedAndNotShown) {
  Recorder(QBXCTDNr, 20);
  IniFile list(ListFile());
  // The list claims 70000 entries while this test writes none. Reading it must end in an error
  // box, not in a form filled with empty lines.
  list.WriteInteger("Count", "Number", 70000);
  list.UpdateFile();
  EXPECT_FALSE(ExecuteSelectTemplate(nullptr));
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_EQ(boxes->Presented()[0].flags & kMessageBoxIconMask, MB_ICONERROR);
  // No answer is set up for the form in this test, because the error has to come before any form
  // is opened.
  EXPECT_EQ(TTemplateForm::Shown(), nullptr);
}

TEST_F(SetupTemplatesTest, WithoutTemplatesTheUserIsTold) {
  Recorder(QBXCTDNr, 20);
  EXPECT_FALSE(ExecuteSelectTemplate(nullptr));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{": There are no templates listed"}));
}

}  // namespace
}  // namespace velmora::test
