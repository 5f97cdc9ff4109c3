#pragma once
#include <QDialog>
#include <QPointer>

class QLabel;
class QSpinBox;

namespace velmora {

// "DisplayFrameForm": any frame in a small OK/Cancel dialog, the frame at the top. The frame
// is lent, not given: afterwards it belongs to nobody again and can be shown once more.
class TDisplayFrameForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kExtraHeight = 63;
  static constexpr int kExtraWidth = 6;
  static constexpr int kMinWidth = 230;

  // True for OK. `objectName` names the dialog for those who look for it.
  static bool Execute(QWidget& frame, const QString& caption, QWidget* owner,
                      const QString& objectName = QStringLiteral("DisplayFrameForm"));
  // The dialog's size for a frame of `frame` size.
  static QSize SizeFor(QSize frame);

 private:
  TDisplayFrameForm(QWidget& frame, QWidget* owner);
};

// "Number of MES packages to send": the count a transmitter is told to send; one frame,
// made on first use, for the whole program.
class TTransmitMESInputFrame : public QWidget {
  Q_OBJECT
 public:
  static TTransmitMESInputFrame& GetFrame();
  // Puts the transmitter's stored packet count in.
  void Default(int mesRecordCount);
  // The count, 0..65535.
  uint16_t GetData() const;

  QLabel* Label1;
  QSpinBox* SpinEdit1;

 private:
  TTransmitMESInputFrame();
};

}  // namespace velmora
