/*
 * Lets the user change the connection options in a modal dialog whose boxes depend on the model
 * and link state passed as context. Execute loads the controls from the options, hides the boxes
 * that do not apply, runs the dialog and writes the choices back on OK. A hidden box is treated in
 * one of two ways: the flash-erase and data-echo options keep their stored value, while the cable
 * option is cleared.
 */
#include "shell/ui/connection_options_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "calibration/ui/radio_group.h"

namespace velmora {

TConDefForm::TConDefForm(QWidget* parent)
    : TMasterForm(parent),
      CRCBox(new QCheckBox(QStringLiteral("Perform CRC test when retrieving RID"))),
      TestBoard(new QCheckBox(QStringLiteral("Using a BrinCom cable"))),
      DataEchoCheck(new QCheckBox(
          QStringLiteral("Check Data Echo in SNMS and updating settings in Disconnect and Retrieve Data"))),
      CompareBox(new QCheckBox(QStringLiteral("Perform Comparison test on  RID in SNMS"))),
      RadioGroup1(new TRadioGroup(QStringLiteral("If data is in the recorder then:"),
                                  {QStringLiteral("Don't retrieve the data automatically"),
                                   QStringLiteral("Automatic data retrieval upon connection"),
                                   QStringLiteral("Ask user whether to retrieve the data")})),
      FlashErasePostTestBox(new QCheckBox(QStringLiteral("Perform Flash-Erase Post Test in SNMS"))),
      Button1(new QPushButton(QStringLiteral("OK"))),
      Button2(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("ConDefForm"));
  setWindowTitle(QStringLiteral("Connection Options"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  Button1->setDefault(true);
  auto* layout = new QVBoxLayout(content());
  for (QWidget* w : std::initializer_list<QWidget*>{CRCBox, TestBoard, DataEchoCheck, CompareBox, RadioGroup1,
                                                    FlashErasePostTestBox})
    layout->addWidget(w);
  layout->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TConDefForm::Execute(ConnectionOptions& o, const ConnectionOptionsContext& c) {
  // Must be read before TestBoard is changed below: it takes the state left by the previous run,
  // and a newly built box counts as enabled.
  cableOfferedBefore_ = TestBoard->isEnabled();
  CRCBox->setChecked(o.crcTestOnRid);
  CompareBox->setChecked(o.compareRidInSnms);
  FlashErasePostTestBox->setVisible(c.smartErase);
  FlashErasePostTestBox->setChecked(c.smartErase && o.flashErasePostTest);
  DataEchoCheck->setVisible(c.portPowered);
  DataEchoCheck->setEnabled(c.portPowered);
  DataEchoCheck->setChecked(c.portPowered && o.checkDataEcho);
  RadioGroup1->SetItemIndex(int(AutoRetrieveItemOf(o.autoDataRetrieve)));
  const bool cable = CableOptionShown(c);
  TestBoard->setVisible(cable);
  TestBoard->setEnabled(cable);
  TestBoard->setChecked(cable && o.useCable);
  // Nothing has been written to `o` up to here, so leaving without OK keeps the caller's options.
  if (ShowModal() != QDialog::Accepted) return false;
  o.crcTestOnRid = CRCBox->isChecked();
  o.compareRidInSnms = CompareBox->isChecked();
  // Without `smartErase` the box was unchecked above whatever the option said, so copying it back
  // would lose a stored true. The next line does the same for the data echo.
  if (c.smartErase) o.flashErasePostTest = FlashErasePostTestBox->isChecked();
  if (c.portPowered) o.checkDataEcho = DataEchoCheck->isChecked();
  o.autoDataRetrieve = AutoRetrieveStateOf(RadioGroup1->ItemIndex());
  // While connected, or on a port without power, this gives false even if the box is checked.
  o.useCable = c.portPowered && !c.connected && TestBoard->isChecked();
  return true;
}

}  // namespace velmora
