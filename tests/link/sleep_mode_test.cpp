// The two sleep sequences against simulated recorders: the bytes the recorder
// received, the image it was given, the window's lines and the boxes.
#include <mutex>

#include "core/checksum.h"
#include "core/date_time.h"
#include "core/global_variables.h"
#include "core/per_model_tables.h"
#include "erase_fixture.h"
#include "core/register_operations.h"
#include "link/clock_trim.h"
#include "link/sleep_mode.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;
// The letter 'U', which the program sends to confirm a command or a data byte.
constexpr std::uint8_t U = 0x55;

// Keeps the window's text so that a test can compare it line by line. Show empties the lines but
// leaves both counters running, so closed tells how often the window was closed in the whole test.
class RecordingSleepWindow : public SleepWindow {
 public:
  void Show() override {
    lines.clear();
    ++shown;
  }
  void Close() override { ++closed; }
  void addLine(std::string text) override { lines.push_back(std::move(text)); }
  // An empty window gets a new line instead, since back() on an empty vector is undefined.
  void replaceLastLine(std::string text) override {
    if (lines.empty())
      lines.push_back(std::move(text));
    else
      lines.back() = std::move(text);
  }
  // An index past the end appends a single line and does not pad up to the index: with two lines,
  // index 7 writes the third. The index must not be negative.
  void setLine(int index, std::string text) override {
    if (index >= int(lines.size()))
      lines.push_back(std::move(text));
    else
      lines[std::size_t(index)] = std::move(text);
  }
  std::vector<std::string> lines;
  int shown = 0, closed = 0;
};

// The status texts are kept in a map by index, so a test can tell a text that was never set from
// one set to nothing.
class FakeSleepShell : public SleepShell {
 public:
  void SetStatusBar(std::string_view text, int index) override { status[index] = std::string(text); }
  // Hands back whatever the test stored in estimate, whatever time is asked for.
  TMBC_RES EstimateBatteryAndMemory(TDateTime) override { return estimate; }
  std::map<int, std::string> status;
  TMBC_RES estimate;
};

class SleepTest : public test::RecorderOnLine {
 protected:
  void StartOnLine(TLoggerType type, std::uint8_t firmware = 0, std::uint16_t serial = 1234) {
    Start(type, firmware, serial);
    ProgramSession().gConnected = true;
  }
  // The clock is fixed, so the clock bytes a sequence sends can be computed again and compared.
  // The context works on the fixture's own window and shell, which is how their contents can be
  // checked after the run.
  SleepContext Context() {
    return SleepContext{
        *link, ProgramSession(), window, shell, [] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}); }, 500};
  }
  // The RID as the recorder holds it, changed as every update changes it, with its checksum.
  RegisterImage ExpectedImage(TLoggerType type, std::uint8_t pssm) const {
    // Starts from the session's RID image, so it has to be built while that image is still the one
    // the sequence started from.
    RegisterImage image = ProgramSession().gRidImage;
    image[39] = 0, image[45] = pssm, image[57] = 0, image[58] = 0, image[gTypeTable[type].FlagA] = 0;
    image[51] = 0, image[52] = 0;
    image[56] = gClockTrimValues[type];
    // The checksum is computed after the register changes; taken earlier it would describe the old
    // settings and the comparison with the sent image would fail.
    StoreImageCrc(image, SettingsImageCrc(image, type), gTypeTable[type].CRCA);
    return image;
  }
  static Bytes Header(const RegisterImage& image, TLoggerType type) {
    // registers() begins with register 1, so offset 15 is register 16. The header is the HInd
    // registers from there on.
    const auto regs = image.registers();
    return Bytes(regs.begin() + 15, regs.begin() + 15 + gTypeTable[type].HInd);
  }
  // An acknowledged data write as the recorder receives it: command, 'U', each byte and its 'U'.
  static Bytes AckedWrite(std::uint8_t command, const Bytes& data) {
    // Data {1, 2} under command 5 gives 5, U, 1, U, 2, U.
    Bytes wire{command, U};
    for (std::uint8_t b : data) wire.insert(wire.end(), {b, U});
    return wire;
  }
  static Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }

  RecordingSleepWindow window;
  FakeSleepShell shell;
};

// Covers the normal run from end to end. Commands 10, 9, 26 and 27 are confirmed with 'U' while 12
// goes out alone, and the trim byte after 26 has no 'U' of its own, unlike the header bytes.
TEST_F(SleepTest, UpdateAndSleepSendsExactlyTheSequence) {
  StartOnLine(QBXVessaNr);
  SleepContext context = Context();
  SleepRequest request;
  request.pssm = 2;
  ASSERT_TRUE(UpdateSettingsAndSleep(context, request));

  const RegisterImage expected = ExpectedImage(QBXVessaNr, 2);
  const std::uint8_t trim = gClockTrimValues[QBXVessaNr];
  const Bytes wire = Join({{10, U},
                           AckedWrite(gTypeTable[QBXVessaNr].CmHNr, Header(expected, QBXVessaNr)),
                           {9, U},
                           {12},
                           {26, U, trim},
                           {27, U}});
  // Called for its waiting: both data writes, the header and the trim value, must have reached the
  // recorder before its log is compared.
  recorder->DataWrites(2);
  EXPECT_EQ(recorder->ReceivedBytes(), wire);
  EXPECT_EQ(ProgramSession().gSettingsImage, expected);
  const std::uint16_t crc = SettingsImageCrc(expected, QBXVessaNr);
  // The whole list is compared, so a missing, extra or reordered line fails the test as surely as
  // a changed text.
  EXPECT_EQ(window.lines,
            (std::vector<std::string>{"Retrieving recorder ID..\tOK", "Testing ID..\t\tOK",
                                      "The CRC number is = \t" + std::to_string(crc), "Update settings in recorder",
                                      "Update settings in recorder..\tOK", "IND -> RAM..\tOK",
                                      "Set Pic in PC-mode..\tOK", "Trim-value -> CLK..\tOK"}));
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_EQ(boxes->Presented()[0].caption, "Sleep mode activation");
  EXPECT_EQ(boxes->Presented()[0].text,
            "The recorder is now in power saving sleep mode\rPlease remove the recorder from the communication "
            "box\rbefore pressing OK");
  EXPECT_EQ(shell.status[2], "PowOff");
  EXPECT_EQ(window.closed, 1);
}

// The battery value is split with its low byte in register 16 and its high byte in 17: 1000 = 3 ×
// 256 + 232. The flag writeBattery is set along with the value.
TEST_F(SleepTest, ANewBatteryValueGoesIntoRegisters16And17) {
  StartOnLine(QBXVessaNr);
  SleepContext context = Context();
  SleepRequest request;
  request.pssm = 1;
  request.battery = 1000;
  request.writeBattery = true;
  request.clearSequence = true;
  ASSERT_TRUE(UpdateSettingsAndSleep(context, request));
  EXPECT_EQ(ProgramSession().gSettingsImage[17], 3);
  EXPECT_EQ(ProgramSession().gSettingsImage[16], 232);
  // Registers 43 and 44 are the ones clearSequence sets to zero.
  EXPECT_EQ(ProgramSession().gSettingsImage[43], 0);
  EXPECT_EQ(ProgramSession().gSettingsImage[44], 0);
  // Registers 16 and 17 lead the header the recorder was sent.
  const auto writes = recorder->DataWrites(1);
  // Stops here when nothing was written, since writes[0] would then read past the end.
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes[0].data[0], 232);
  EXPECT_EQ(writes[0].data[1], 3);
  // Equality means that the checksum was stored after the battery and sequence registers had
  // changed.
  EXPECT_EQ(StoredImageCrc(ProgramSession().gSettingsImage, gTypeTable[QBXVessaNr].CRCA),
            SettingsImageCrc(ProgramSession().gSettingsImage, QBXVessaNr));
}

TEST_F(SleepTest, TheProductionTestChecksTheClockAndEmptiesTheMemoryPointers) {
  StartOnLine(TarvikCTDnr);
  SleepContext context = Context();
  SleepRequest request;
  request.clockTest = true;
  request.pssm = 1;
  ASSERT_TRUE(UpdateSettingsAndSleep(context, request));
  // With the clock test on, the first data write is the clock control pair, high byte first, and
  // no longer the header.
  EXPECT_EQ(recorder->DataWrites(1).at(0).data, (Bytes{ClockControlFor(TarvikCTDnr, recorder->Model().firmware).H,
                                                       ClockControlFor(TarvikCTDnr, recorder->Model().firmware).L}));
  EXPECT_EQ(window.lines.at(2), "Testing CLK-Write/Read Compare\tOK");
  EXPECT_EQ(window.lines.at(5), "IND -> RAM..\tOK");
  // Register 48 is cleared and register 49 returns to the model's SVP value, so the image no
  // longer points at earlier data.
  EXPECT_EQ(ProgramSession().gSettingsImage[48], 0);
  EXPECT_EQ(ProgramSession().gSettingsImage[49], gTypeTable[TarvikCTDnr].SVP);
  EXPECT_EQ(ProgramSession().gSettingsImage[51], 0);
  // A cable-connected recorder is told to be disconnected and is never powered off.
  EXPECT_EQ(boxes->Presented().back().text,
            "The recorder is now in power saving sleep mode\rPlease disconnect the recorder\rBefore exiting Velmora");
  EXPECT_EQ(shell.status.count(2), 0u);
}

TEST_F(SleepTest, AClockThatReadsBackWronglyStopsBeforeAnyWrite) {
  StartOnLine(QBXVessaNr);
  // The recorder now answers command 25 with two zero bytes, which do not match the clock control
  // value written just before.
  recorder->SetAnswer(25, {0x00, 0x00});
  SleepContext context = Context();
  SleepRequest request;
  request.clockTest = true;
  EXPECT_FALSE(UpdateSettingsAndSleep(context, request));
  EXPECT_TRUE(context.session.gRecorderOpFailed);
  EXPECT_EQ(Captions(), std::vector<std::string>{"CLK Write/Read Error"});
  // The clock control write itself may be in the log; what must be absent is the header write, so
  // the recorder's settings stay untouched.
  for (const auto& w : recorder->DataWrites()) EXPECT_NE(w.command, gTypeTable[QBXVessaNr].CmHNr);
}

TEST_F(SleepTest, AWrongDataEchoWarnsOfCorruptParametersAndKeepsTheConversation) {
  StartOnLine(QBXVessaNr);
  // The fault hits an echo inside the header write, when part of the header is already in the
  // recorder. That is why a second box about the parameters follows the general one.
  recorder->faults.corruptDataEchoAt = 3;
  SleepContext context = Context();
  EXPECT_FALSE(UpdateSettingsAndSleep(context, SleepRequest{}));
  EXPECT_EQ(window.lines.back(), "Update settings in recorder..\tFault");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Communication Fault!", "Data Echo Error"}));
  EXPECT_EQ(boxes->Presented()[1].text, kSleepEchoErrorText);
  // The port stays open after this fault, while the refusal of a wrong recorder closes it.
  EXPECT_TRUE(link->Form2.ComPort.isOpen());
}

TEST_F(SleepTest, AFailedTrimIsShownButTheRecorderStillSleeps) {
  StartOnLine(QBXVessaNr);
  // An answer of 0 to command 27 counts as a failed trim. The settings are already stored by then,
  // so the call still returns true and shows only the closing box.
  recorder->SetAnswer(27, {0});
  SleepContext context = Context();
  EXPECT_TRUE(UpdateSettingsAndSleep(context, SleepRequest{}));
  EXPECT_EQ(window.lines.back(), "Trim-value -> CLK..\tFault");
  EXPECT_EQ(Captions(), std::vector<std::string>{"Sleep mode activation"});
}

TEST_F(SleepTest, ARecorderThatLeavesPcModeAbortsWithTheFaultBox) {
  StartOnLine(QBXVessaNr);
  // Command 12 follows the header write and command 9, so the settings have been sent when this
  // answer of 1 ends the sequence. The window is closed on this path too.
  recorder->SetAnswer(12, {1});
  SleepContext context = Context();
  EXPECT_FALSE(UpdateSettingsAndSleep(context, SleepRequest{}));
  EXPECT_EQ(window.lines.back(), "Set Pic in PC-mode..\tFault");
  EXPECT_EQ(Captions(), std::vector<std::string>{"Communication Fault!"});
  EXPECT_EQ(window.closed, 1);
}

TEST_F(SleepTest, AnotherRecorderIsRefused) {
  StartOnLine(QBXVessaNr);
  // The name in the session no longer matches what the recorder reports, which has the same effect
  // as plugging in another recorder.
  CurrentLogger().RecorderName = "Q9999";
  SleepContext context = Context();
  EXPECT_FALSE(UpdateSettingsAndSleep(context, SleepRequest{}));
  EXPECT_EQ(window.lines.back(), "Testing ID..\t\tFault");
  EXPECT_EQ(Captions(), std::vector<std::string>{"Recorder ID Error"});
  EXPECT_FALSE(link->Form2.ComPort.isOpen());
  // Nothing but the ID request was sent, so the foreign recorder keeps its settings.
  EXPECT_EQ(recorder->ReceivedBytes(), (Bytes{10, U}));
}

class OldType0SleepTest : public SleepTest {
 protected:
  // The two estimate bytes differ, so a swap of low and high would show in registers 16 and 17.
  // They are set before a test runs because the sequence asks the shell for them.
  void SetUp() override {
    StartOnLine(TarvikZellNr, 0, 500);
    ProgramSession().gType0OldSerial = true;
    shell.estimate.BLN_L = 0x34;
    shell.estimate.BLN_H = 0x12;
  }
};

// This older sequence sends no 'U' at all. It asks for the ID, clears the RAM with 13, writes the
// whole image with 8 and the clock with 22, reads the image back with 6 and starts the sleep with
// 28.
TEST_F(OldType0SleepTest, TheWholeImageIsWrittenReadBackAndCompared) {
  SleepContext context = Context();
  ASSERT_TRUE(RunSleepModeSequence(context));

  const Bytes image(ProgramSession().gSettingsImage.registers().begin(),
                    ProgramSession().gSettingsImage.registers().end());
  Bytes io(7);
  // The clock bytes occupy positions 1 to 6 of the buffer, so the first byte is left out of the
  // comparison.
  PutPcClockInIoBuffer(io, context.now());
  const Bytes clock(io.begin() + 1, io.end());
  const Bytes wire = Join({{10}, {13}, {8}, image, {22}, clock, {6}, {28}});
  EXPECT_EQ(recorder->ReceivedBytes(), wire);
  EXPECT_EQ(recorder->Registers(), image);
  EXPECT_EQ(recorder->Clock(), clock);

  // Offsets 59 to 64 are registers 60 to 65, again because registers() begins with register 1.
  const Bytes patched(ProgramSession().gSettingsImage.registers().begin() + 59,
                      ProgramSession().gSettingsImage.registers().begin() + 65);
  EXPECT_EQ(patched, (Bytes{3, 4, 170, 170, 0, 0}));
  EXPECT_EQ(ProgramSession().gSettingsImage[45], 1);
  EXPECT_EQ(ProgramSession().gSettingsImage[16], 0x34);
  EXPECT_EQ(ProgramSession().gSettingsImage[17], 0x12);
  EXPECT_EQ(StoredImageCrc(ProgramSession().gSettingsImage, gTypeTable[TarvikZellNr].CRCA),
            SettingsImageCrc(ProgramSession().gSettingsImage, TarvikZellNr));
  EXPECT_EQ(
      window.lines,
      (std::vector<std::string>{
          "Retrieving recorder ID..\tOK", "Testing ID..\t\tOK",
          "The CRC number is = \t" + std::to_string(SettingsImageCrc(ProgramSession().gSettingsImage, TarvikZellNr)),
          "Clearing RAM in recorder..\tOK", "New settings to recorder..\tOK", "PC-clock settings to recorder..\tOK",
          "Testing recorder settings:", "  Retrieving RID..\t\tOK", "  Making a compareson test..\tOK",
          "Initiating sleep mode..\tOK"}));
  EXPECT_EQ(Captions(), std::vector<std::string>{"Sleep mode activation"});
  EXPECT_FALSE(link->Form2.ComPort.isOpen());
}

TEST_F(OldType0SleepTest, AWrongEchoOfTheImageWarnsOfCorruptParameters) {
  // Unlike the per-byte handshake of the other sequence, the image goes out as one run here, and a
  // single wrong echo within it is enough to fail the step.
  recorder->faults.corruptDataEchoAt = 20;
  SleepContext context = Context();
  EXPECT_FALSE(RunSleepModeSequence(context));
  EXPECT_EQ(window.lines.back(), "New settings to recorder..\tFault");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Communication Fault!", "Data Echo Error"}));
  EXPECT_NE(boxes->Presented()[0].text.find("Data Echo Error"), std::string::npos);
  EXPECT_TRUE(link->Form2.ComPort.isOpen());
}

TEST_F(OldType0SleepTest, AReadBackThatDiffersFailsTheComparison) {
  // The answer is prepared from the registers as they are before the sequence runs. Flipping all
  // bits of one byte makes it differ from that state whatever the byte was.
  Bytes other = recorder->Registers();
  other[100] ^= 0xFF;
  recorder->SetAnswer(6, other);
  SleepContext context = Context();
  EXPECT_FALSE(RunSleepModeSequence(context));
  EXPECT_TRUE(context.session.gRecorderOpFailed);
  EXPECT_EQ(window.lines.back(), "  Making a compareson test..\tFault");
  // The sleep box is missing from the list: a failed comparison ends the sequence before the
  // recorder is put to sleep.
  EXPECT_EQ(Captions(), std::vector<std::string>{"Comparison Error"});
  EXPECT_TRUE(link->Form2.ComPort.isOpen());
}

}  // namespace
}  // namespace velmora
