/*
 * Keeps the fixed facts about logger models 0 to 44 that other code looks up by model number:
 * feature switches, firmware thresholds, report texts, memory sizes, calibration levels and
 * battery currents. Most tables name models in strings such as "14-17"; ModelsIn marks the listed
 * ones, ValuesFor adds a fallback for the rest, and ValuesForAll takes no fallback. A few tables
 * are filled by position instead. Two tables have a changeable copy here, bytes per measurement
 * and battery currents, which start-up adjusts and RestorePerModelDefaults sets back from the
 * k...Defaults tables.
 */
#include "core/per_model_tables.h"

#include "core/recorder_session.h"

namespace velmora {

// Models left out of the string are false. Each model listed here also has a variant name in
// gTypeDataText, so a model added here needs a text there as well.
const PerModel<bool> gHasSubType = ModelsIn("2, 3, 4, 5, 12, 13, 21, 37");

// An empty text is the fallback for models without a variant name. Model 20 has a name although
// gHasSubType is false for it, so the two tables can't stand in for each other. The views point at
// string literals, which live as long as the program; text built at run time would need storage of
// its own.
const PerModel<std::string_view> gTypeDataText = ValuesFor<std::string_view>("", {
                                                                                     {"2", "QBX Vessa-T"},
                                                                                     {"3", "QBX Wisk-T"},
                                                                                     {"4", "QBX Ulvo-T"},
                                                                                     {"5", "QBX CT"},
                                                                                     {"12", "QBX Vessa-F-T"},
                                                                                     {"13", "QBX Tisk-T"},
                                                                                     {"20", "QBX WiskRF-T"},
                                                                                     {"21", "Tarvik CT"},
                                                                                     {"37", "QBX Dremo-T"},
                                                                                 });

// Model 3 shows how thresholds stack up: firmware 11 passes here, 17 passes gRstMinVersion, 20
// passes gLayoutMinVersion and 31 passes gNullIntervalMinVersion. Firmware 18 therefore passes the
// first two tests and fails the others.
const PerModel<uint8_t> gMsoMinVersion = ValuesFor<uint8_t>(255, {
                                                                     {"3", 11},
                                                                     {"13", 3},
                                                                     {"18", 5},
                                                                     {"19-23, 25, 27-30, 32-44", 1},
                                                                 });

// The long model range matches the one in gMsoMinVersion, but models 13 and 18 are missing here
// and so keep 255: they can pass the first test and still fail this one.
const PerModel<uint8_t> gRstMinVersion = ValuesFor<uint8_t>(255, {
                                                                     {"3", 17},
                                                                     {"19-23, 25, 27-30, 32-44", 1},
                                                                 });

// Thresholds differ even between neighbouring models, so no version number can serve for all of
// them. Model 27 passes from firmware 13 and model 29 from 5, while model 28 is not listed and
// stays at 255.
const PerModel<uint8_t> gNullIntervalMinVersion = ValuesFor<uint8_t>(255, {
                                                                              {"3", 31},
                                                                              {"19", 30},
                                                                              {"21", 1},
                                                                              {"22", 20},
                                                                              {"25", 30},
                                                                              {"27", 13},
                                                                              {"29", 5},
                                                                              {"32", 30},
                                                                              {"33", 30},
                                                                              {"34", 30},
                                                                              {"35-44", 1},
                                                                          });

// Passing the null-interval test does not imply passing this one. Model 25 at firmware 30 meets
// its entry of 30 in gNullIntervalMinVersion but falls short of the 31 needed here.
const PerModel<uint8_t> gContinuousMinVersion = ValuesFor<uint8_t>(255, {
                                                                            {"19", 30},
                                                                            {"25", 31},
                                                                            {"32", 31},
                                                                            {"33", 31},
                                                                            {"34", 31},
                                                                            {"36, 38, 40, 41, 43, 44", 1},
                                                                        });

// No fallback is given, so the five groups together have to name each model from 0 to 44, and they
// do so exactly once. A new model must be added to one group, and a model moved to another group
// must be taken out of its old one.
const PerModel<uint8_t> gClockTrimValues = ValuesForAll<uint8_t>({
    {"0-2, 4-12, 14-17, 24, 26, 31", 29},
    {"3, 13, 18-20, 22, 23, 25, 29, 30, 32-34, 36, 37, 40, 41, 43, 44", 31},
    {"21, 27, 35, 39, 42", 225},
    {"28", 251},
    {"38", 1},
});

// The models listed are exactly those whose gTypeReportText mentions heart rate: 19, 22, 25, 32,
// 33, 38, 41 and 44. Models 38, 41 and 44 pass from firmware 1, the others only from 30 or 31.
const PerModel<uint8_t> gBigHrBufferMinVersion = ValuesFor<uint8_t>(255, {
                                                                             {"19", 30},
                                                                             {"22", 30},
                                                                             {"25", 31},
                                                                             {"32", 31},
                                                                             {"33", 31},
                                                                             {"38, 41, 44", 1},
                                                                         });

// This is a separate test from gContinuousMinVersion. Model 19 at firmware 30 passes that one but
// needs 31 here, and model 22 is listed here without being listed there at all.
const PerModel<uint8_t> gAccHzMinVersion = ValuesFor<uint8_t>(255, {
                                                                       {"19", 31},
                                                                       {"22", 31},
                                                                       {"25", 31},
                                                                       {"34", 31},
                                                                       {"36, 38, 40, 41, 43", 1},
                                                                   });

// No model is both here and in gCableResetTypes, and only model 24 is in neither. Keep the two
// lists apart when adding a model, or it would get both ways of treating the port.
const PerModel<bool> gPowOnTypes = ModelsIn("2-20, 22, 23, 25, 29, 32-34, 36-38, 40, 41, 43, 44");

// These four models are also false in gMultiIntervalTypes and have 255 in gTypeDataFormat, so a
// change to one of them usually concerns all three tables.
const PerModel<bool> gAltEncoderTypes = ModelsIn("0, 1, 26, 31");

// Models 27, 28 and 30 are written singly, while 29 between them is left out on purpose of the
// list: it stands in gPowOnTypes instead, so the entries must not be joined into "27-30".
const PerModel<bool> gCableResetTypes = ModelsIn("0, 1, 21, 26, 27, 28, 30, 31, 35, 39, 42");

// The fallback is true here, the reverse of the ModelsIn tables: the string names the exceptions.
// A model that nobody lists counts as having several intervals.
const PerModel<bool> gMultiIntervalTypes = ValuesFor<bool>(true, {{"0, 1, 24, 26, 31", false}});

// Model 24 is given an empty text outright because this table has no fallback. Code that prints
// the text has to cope with that empty entry.
const PerModel<std::string_view> gTypeReportText = ValuesForAll<std::string_view>({
    {"0", "Temperature"},
    {"1", "Temperature, Pressure & Temp.In"},
    {"2-4", "Temperature & Pressure"},
    {"5", "Temperature, Pressure & Conductivity"},
    {"6", "Temperature, Pressure & GPS"},
    {"7", "Temperature & Pressure"},
    {"8", "Temperature, Pressure & Conductivity"},
    {"9", "Temperature, Pressure, Pitch & Roll"},
    {"10", "Temperature, Pressure, Compass (X,Y)"},
    {"11", "Temperature, Pressure, Pitch & Roll"},
    {"12, 13", "Temperature & Pressure"},
    {"14", "Temperature, Pressure, 3D-Tilt"},
    {"15", "Temperature, Pressure, Compass&3DTilt"},
    {"16, 17", "Temperature, Pressure, Magnetic&3DTilt"},
    {"18", "Temperature & Light"},
    {"19", "Heart Rate & Temperature"},
    {"20", "Temperature"},
    {"21", "Temperature, Pressure & Conductivity"},
    {"22", "Heart Rate & Temperature"},
    {"23", "Temperature"},
    {"24", ""},
    {"25", "Heart Rate & Temperature"},
    {"26", "Temperature, Pressure & Temp.In"},
    {"27", "Temperature & Pressure"},
    {"28", "Temperature, Pressure & Light"},
    {"29, 30", "Temperature & Pressure"},
    {"31", "Load & Tension"},
    {"32", "Activity, Heart Rate & Temperature"},
    {"33", "Heart Rate & Temperature"},
    {"34", "Activity & Temperature"},
    {"35", "Temperature, Pressure, 3D-Tilt"},
    {"36", "Activity & Temperature"},
    {"37", "Temperature & Pressure"},
    {"38", "Activity, Heart Rate & Temperature"},
    {"39", "Temp., Press., 3D-Tilt, Compass"},
    {"40", "Activity & Temperature"},
    {"41", "Activity, Heart Rate & Temperature"},
    {"42", "Temperature"},
    {"43", "Activity & Temperature"},
    {"44", "Heart Rate & Temperature"},
});

// Each model here is also in gPowOnTypes, but not the other way round: 5 to 8, 11 and 29 are only
// in that list.
const PerModel<bool> gSetupKindTypes = ModelsIn("2, 3, 4, 9, 10, 12-20, 22, 23, 25, 32-34, 36-38, 40, 41, 43, 44");

// PressureSensorLevel reads this table as one of its two conditions for looking up a sensor level;
// a model that is false here gets level 1 without its images being read.
const PerModel<bool> gPressureTypes = ModelsIn("1-17, 21, 26-29, 35, 37, 39");

// Nearly the same list as gPressureTypes, with two differences: model 3 is missing and model 31 is
// added. For that reason one list can't replace the other.
const PerModel<bool> gOnlinePrepTypes = ModelsIn("1, 2, 4-17, 21, 26-29, 31, 35, 37, 39");

// Models 20 and 23 are not in the range, although gMsoMinVersion and gRstMinVersion include them.
// They stay at 255 and fail this test at the versions where they pass those two.
const PerModel<uint8_t> gLayoutMinVersion = ValuesFor<uint8_t>(255, {
                                                                        {"3", 20},
                                                                        {"19, 21, 22, 25, 27-30, 32-44", 1},
                                                                    });

// From model 13 upward the entry is 1, except for 24, 26 and 31, which have 255 like models 0, 1
// and 6. With no fallback, these six have to be written out.
const PerModel<uint8_t> gTypeDataFormat = ValuesForAll<uint8_t>({
    {"2", 16},
    {"3", 11},
    {"4", 11},
    {"5", 11},
    {"7", 2},
    {"8", 5},
    {"9", 4},
    {"10", 3},
    {"11", 3},
    {"12", 8},
    {"13-23, 25, 27-30, 32-44", 1},
    {"0, 1, 6, 24, 26, 31", 255},
});

// Model 41 passes here only from firmware 37, whereas gLayoutMinVersion and gContinuousMinVersion
// admit it from 1. A recorder of that model with firmware 36 therefore passes those tests and
// fails this one.
const PerModel<uint8_t> gCapacityMinVersion =
    ValuesFor<uint8_t>(255, {
                                {"2", 16},  {"4", 9},   {"5", 11},  {"6", 17}, {"7", 2},   {"8", 5},  {"9", 4},
                                {"10", 3},  {"11", 3},  {"12", 14}, {"13", 9}, {"14", 1},  {"15", 1}, {"16", 1},
                                {"19", 11}, {"22", 11}, {"23", 2},  {"25", 6}, {"41", 37},
                            });

// Entries are matched to models by position alone, so a value inserted or dropped in the middle
// shifts each model after it; the row notes help to count. Since 255 is a marker, test for it
// before using an entry as a size.
const PerModel<int32_t> gTypeMemoryBytes = {
    1048351, 255,      130751,   255,     261821,  392478,   261741,  786071,   392478,   523705,    // 0..9
    523705,  523929,   2097152,  65216,   392379,  261575,   392379,  392186,   255,      131070,    // 10..19
    255,     67108864, 131070,   65216,   255,     2097152,  255,     67108864, 65536000, 131070,    // 20..29
    131070,  255,      2097152,  2097152, 2097152, 67108864, 2097152, 131070,   2097152,  67108864,  // 30..39
    1048575, 16777216, 67108864, 2097152, 2097152,                                                   // 40..44
};

// Often this is gTypeMemoryBytes divided by the bytes per measurement: model 2 has 130751 / 3 =
// 43583 after rounding down. It is no fixed rule, as model 33 has 2097152 / 3 rounded up to 699051
// and model 21 has a sixth of its memory, not an eighth. Nothing here computes one table from the
// other, so a changed size has to be entered in both.
const PerModel<int32_t> gTypeMaxMeasurements = {
    698900, 255,      43583,    21738,  87273,  87217,   65435,  251539,   84860,   87284,    // 0..9
    87284,  85535,    699050,   21738,  43597,  20120,   26158,  26145,    255,     43690,    // 10..19
    255,    11184810, 43690,    255,    255,    699050,  255,    16777216, 6553600, 43690,    // 20..29
    43690,  255,      233017,   699051, 279620, 6710886, 104857, 43690,    99864,   2796202,  // 30..39
    52428,  798915,   33554432, 104857, 699051,                                               // 40..44
};

// Models 3, 12 and 18 upward keep the marker 255. The real addresses listed lie between 64804 and
// 65326, so the marker can't be mistaken for one of them.
const PerModel<int32_t> gTypeDataEnd = ValuesFor<int32_t>(255, {
                                                                   {"0", 65326},
                                                                   {"1", 65326},
                                                                   {"2", 65216},
                                                                   {"4", 65216},
                                                                   {"5", 64804},
                                                                   {"6", 65134},
                                                                   {"7", 65186},
                                                                   {"8", 64804},
                                                                   {"9", 64960},
                                                                   {"10", 64960},
                                                                   {"11", 65186},
                                                                   {"13", 65216},
                                                                   {"14-17", 64960},
                                                               });

// The entry is the highest level that LevelIn accepts from a register image. For model 5 the limit
// is 4, so a stored 4 is taken and a stored 5 is refused. With the fallback 0 no stored level is
// accepted, and PressureSensorLevel then ends at 1.
const PerModel<uint8_t> gTypeCalLevel = ValuesFor<uint8_t>(0, {
                                                                  {"2", 6},
                                                                  {"3", 4},
                                                                  {"4", 7},
                                                                  {"5", 4},
                                                                  {"6", 7},
                                                                  {"7", 7},
                                                                  {"8", 4},
                                                                  {"9-11", 7},
                                                                  {"12", 6},
                                                                  {"13", 3},
                                                                  {"14-17", 7},
                                                                  {"21", 6},
                                                                  {"27", 7},
                                                                  {"28", 6},
                                                                  {"35", 7},
                                                                  {"37", 6},
                                                                  {"39", 7},
                                                              });

// The fallback is 1 and not 255 because LoadRangeBins uses the entry the other way round: firmware
// below it, together with a calibration number below 2, makes the register image's ranges
// unusable. Model 2 with firmware 13 and number 1 is turned away; firmware 14 or number 2 is
// enough to be read. With 255 here, a low calibration number alone would shut out nearly all
// firmware.
const PerModel<uint8_t> gRangeMinVersion = ValuesFor<uint8_t>(1, {
                                                                     {"0", 16},
                                                                     {"2", 14},
                                                                     {"4", 7},
                                                                     {"5", 8},
                                                                     {"6", 15},
                                                                     {"24", 0},
                                                                 });

const PerModel<bool> gIndRamTypes = ModelsIn("0-5, 12-14, 18, 21, 26-31, 35, 37, 39, 42");

// Entries may be fractions, since measurements need not fill whole bytes: at 1.5, two measurements
// share three bytes. The fractions used are multiples of one eighth, which a float holds exactly.
// Model 24 has 0, so it must be ruled out before dividing by its entry.
const PerModel<float> kBytesPerMeasurementDefaults = ValuesForAll<float>({
    {"0", 1.5f},  {"1", 4.5f},    {"2-4", 3},   {"5", 4.5f}, {"6", 4},   {"7", 3.125f}, {"8", 4.625f}, {"9", 6},
    {"10", 6},    {"11", 6.125f}, {"12", 3},    {"13", 3},   {"14", 9},  {"15", 13},    {"16", 15},    {"17", 15},
    {"18", 2.5f}, {"19", 3},      {"20", 1.5f}, {"21", 8},   {"22", 3},  {"23", 1.5f},  {"24", 0},     {"25", 3},
    {"26", 4.5f}, {"27", 4},      {"28", 8},    {"29", 4},   {"30", 4},  {"31", 1.5f},  {"32", 9},     {"33", 3},
    {"34", 7.5f}, {"35", 10},     {"36", 20},   {"37", 4},   {"38", 21}, {"39", 30},    {"40", 20},    {"41", 21},
    {"42", 2},    {"43", 20},     {"44", 3},
});

// Rows belong to models by position; the numbers in the row notes are not checked, so a new row
// has to go at the end. Each row holds eight currents in the fixed order of TBatteryCurrents. The
// largest entry, 110368248 for model 28, is a multiple of 8, the spacing of floats of that size,
// and is thus stored exactly.
const PerModel<TBatteryCurrents> kBatteryCurrentsDefaults = {{
    /*  0 */ {19.3f, 19.3f, 19.3f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /*  1 */ {58.0f, 58.0f, 58.0f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /*  2 */ {19.3f, 19.3f, 19.3f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /*  3 */ {19.3f, 19.3f, 19.3f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /*  4 */ {19.3f, 19.3f, 19.3f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /*  5 */ {317.0f, 317.0f, 317.0f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /*  6 */ {19.3f, 1875.0f, 47500.0f, 2.8f, 2.8f, 53.0f, 8.8f, 8.8f},
    /*  7 */ {19.3f, 19.3f, 19.3f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /*  8 */ {317.0f, 317.0f, 317.0f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /*  9 */ {19.3f, 45.0f, 19.3f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /* 10 */ {19.3f, 745.0f, 19.3f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /* 11 */ {19.3f, 45.0f, 19.3f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /* 12 */ {1.7f, 1.7f, 1.7f, 24.6f, 24.6f, 24.6f, 64.8f, 64.8f},
    /* 13 */ {43.0f, 43.0f, 43.0f, 10.0f, 10.0f, 10.0f, 17.0f, 17.0f},
    /* 14 */ {20.3f, 224.0f, 20.3f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /* 15 */ {19.3f, 1170.0f, 19.3f, 2.8f, 3.0f, 3.0f, 8.8f, 8.8f},
    /* 16 */ {10.0f, 400.0f, 14.0f, 100.0f, 150.0f, 2.8f, 0.0f, 0.0f},
    /* 17 */ {19.3f, 1680.0f, 19.3f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /* 18 */ {13.3f, 13.3f, 13.3f, 13.8f, 13.8f, 13.8f, 19.7f, 19.7f},
    /* 19 */ {9.0f, 182.0f, 75.0f, 9.0f, 119.0f, 185.0f, 1.0f, 1573.0f},
    /* 20 */ {13.0f, 13.0f, 100.0f, 23.3f, 23.3f, 23.3f, 19.7f, 19.7f},
    /* 21 */ {317.0f, 317.0f, 317.0f, 0.0f, 0.0f, 0.0f, 252.0f, 252.0f},
    /* 22 */ {9.0f, 182.0f, 75.0f, 9.0f, 119.0f, 185.0f, 1.0f, 1115.0f},
    /* 23 */ {13.0f, 13.0f, 100.0f, 23.3f, 23.3f, 23.3f, 19.7f, 19.7f},
    /* 24 */ {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    /* 25 */ {13.0f, 233.0f, 75.0f, 13.0f, 152.0f, 816.0f, 1.0f, 1280.0f},
    /* 26 */ {58.0f, 58.0f, 58.0f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /* 27 */ {45.0f, 45.0f, 992.0f, 992.0f, 1139.0f, 1139.0f, 160.0f, 160.0f},
    /* 28 */ {981.0f, 994.0f, 0.0f, 1.0f, 803468.0f, 571782.0f, 3.0f, 110368248.0f},
    /* 29 */ {60.0f, 60.0f, 100.0f, 100.0f, 18.0f, 185.0f, 10.0f, 1115.0f},
    /* 30 */ {9.0f, 18.0f, 100.0f, 9.0f, 119.0f, 185.0f, 1.0f, 1115.0f},
    /* 31 */ {757.0f, 757.0f, 757.0f, 2.8f, 2.8f, 2.8f, 8.8f, 8.8f},
    /* 32 */ {13.0f, 233.0f, 23.0f, 13.0f, 152.0f, 816.0f, 16.0f, 1280.0f},
    /* 33 */ {13.0f, 233.0f, 220.0f, 13.0f, 152.0f, 816.0f, 1.0f, 1280.0f},
    /* 34 */ {13.0f, 23.0f, 0.0f, 13.0f, 16.0f, 0.0f, 0.0f, 0.0f},
    /* 35 */ {111.0f, 1070.0f, 1070.0f, 1070.0f, 990.0f, 990.0f, 160.0f, 160.0f},
    /* 36 */ {13.0f, 1515.0f, 0.0f, 0.0f, 0.0f, 0.0f, 130.0f, 720.0f},
    /* 37 */ {8.0f, 10.0f, 100.0f, 8.0f, 8.0f, 16.0f, 16.0f, 16.0f},
    /* 38 */ {13.0f, 1515.0f, 233.0f, 13.0f, 152.0f, 816.0f, 130.0f, 1280.0f},
    /* 39 */ {104.0f, 1452.0f, 1070.0f, 1070.0f, 990.0f, 990.0f, 160.0f, 160.0f},
    /* 40 */ {13.0f, 1515.0f, 0.0f, 0.0f, 0.0f, 0.0f, 44.0f, 73.0f},
    /* 41 */ {13.0f, 1515.0f, 233.0f, 13.0f, 152.0f, 816.0f, 130.0f, 1280.0f},
    /* 42 */ {66.0f, 66.0f, 768.0f, 856.0f, 918.0f, 918.0f, 163.0f, 163.0f},
    /* 43 */ {13.0f, 1515.0f, 0.0f, 0.0f, 0.0f, 0.0f, 130.0f, 720.0f},
    /* 44 */ {13.0f, 233.0f, 220.0f, 13.0f, 152.0f, 816.0f, 1.0f, 1280.0f},
}};

// The exceptions are listed and the fallback is true. This constant stays untouched: the working
// flags are a copy in the program session, which RestorePerModelDefaults overwrites.
const PerModel<bool> kTypeFwFlagsDefaults = ValuesFor<bool>(true, {{"0, 2, 4, 5, 24", false}});

// The table is copied from the defaults on the first call only. Later calls return the same object
// with the changes made so far, so a write through this reference shows up in
// StartupBytesPerMeasurement as well.
PerModel<float>& StartupBytesPerMeasurementTable() {
  // A function's own table, so that the program session (built before main) finds it made.
  static PerModel<float> table = kBytesPerMeasurementDefaults;
  return table;
}
const PerModel<float>& StartupBytesPerMeasurement() { return StartupBytesPerMeasurementTable(); }
namespace {
// The calculator currents of the run: start-up adjusts them, then they are only read.
PerModel<TBatteryCurrents> batteryCurrents = kBatteryCurrentsDefaults;
}  // namespace
// A read-only view of the same object that StartupBatteryCurrents hands out for writing, so
// changes made at start-up show here at once. It has to be defined after batteryCurrents, which in
// turn copies the defaults above.
const PerModel<TBatteryCurrents>& gBatteryCurrents = batteryCurrents;
PerModel<TBatteryCurrents>& StartupBatteryCurrents() { return batteryCurrents; }

// Assigns into the existing tables instead of replacing them, so references obtained earlier,
// gBatteryCurrents among them, stay valid and see the defaults.
void RestorePerModelDefaults() {
  StartupBytesPerMeasurementTable() = kBytesPerMeasurementDefaults;
  batteryCurrents = kBatteryCurrentsDefaults;
  ProgramSession().gTypeFwFlags = kTypeFwFlagsDefaults;  // the program session's copy
}

}  // namespace velmora
