#include "pc/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "pc/terminal/terminal_entry.h"

// Last, for setupterm(): its capability macros would clash with ordinary names.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace pc::terminal {
namespace {

using Keys = std::vector<std::string>;

std::string Scan(int code) { return keys::Extended(code); }

struct Case {
  const char* name;
  std::string bytes;
  Keys keys;
};

// What the terminal sends, followed by a quiet gap, and the BIOS keys it makes.
const Case kCases[] = {
    {"letters and digits", "aZ7 ", {"a", "Z", "7", " "}},
    {"Enter as CR and as LF", "\r\n", {keys::kEnter, keys::kEnter}},
    {"Backspace as DEL and as BS", "\x7f\b", {keys::kBackspace, keys::kBackspace}},
    {"Tab and Shift-Tab", "\t\x1b[Z", {keys::kTab, Scan(15)}},
    {"control letters pass as their codes", "\x01\x13\x11", {"\x01", "\x13", "\x11"}},
    {"Ctrl-C is character 3, the break", "\x03", {keys::kCtrlC}},
    {"Ctrl-Pause reported by number is Ctrl-Break; Pause alone is no key",
     "\x1b[57362;5u\x1b[57362u\x1b[57362;2u", {keys::kCtrlBreak}},
    {"a NUL is no key", std::string("\0a", 2), {"a"}},
    {"lone Esc", "\x1b", {keys::kEsc}},
    {"two Escs", "\x1b\x1b", {keys::kEsc, keys::kEsc}},
    {"F1-F4 as SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {keys::F(1), keys::F(2), keys::F(3), keys::F(4)}},
    {"F1-F5 as CSI ~", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
     {keys::F(1), keys::F(2), keys::F(3), keys::F(4), keys::F(5)}},
    {"F6-F10 skip 16", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {keys::F(6), keys::F(7), keys::F(8), keys::F(9), keys::F(10)}},
    {"F11 and F12", "\x1b[23~\x1b[24~", {Scan(133), Scan(134)}},
    {"Linux console F1 and F5", "\x1b[[A\x1b[[E", {keys::F(1), keys::F(5)}},
    {"cursor keys, normal and application mode", "\x1b[A\x1b[B\x1bOC\x1bOD",
     {keys::Up(), keys::Down(), keys::Right(), keys::Left()}},
    {"editing keys", "\x1b[H\x1bOF\x1b[1~\x1b[4~\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {Scan(71), Scan(79), Scan(71), Scan(79), Scan(82), Scan(83), Scan(73), Scan(81)}},
    {"shifted function keys", "\x1b[1;2P\x1bO2Q\x1b[15;2~\x1b[21;2~",
     {Scan(84), Scan(85), Scan(88), Scan(93)}},
    {"ctrl and alt function keys", "\x1b[15;5~\x1b[1;3P\x1b[24;5~",
     {Scan(98), Scan(104), Scan(138)}},
    {"modified cursor keys", "\x1b[1;5D\x1b[1;5C\x1b[1;3A\x1b[1;2B",
     {Scan(115), Scan(116), Scan(152), keys::Down()}},
    {"Alt by the Esc prefix", "\x1bu\x1bU\x1bx\x1b" "1\x1b" "0",
     {keys::Alt('u'), keys::Alt('u'), keys::Alt('x'), keys::Alt('1'), keys::Alt('0')}},
    {"Alt with keys that have no letter", "\x1b-\x1b\r\x1b\x7f", {Scan(130), Scan(28), Scan(14)}},
    {"Alt with a function key and a cursor key", "\x1b\x1bOP\x1b\x1b[A", {Scan(104), Scan(152)}},
    {"Esc O and Esc [ alone are Alt-o and Alt-[", "\x1bO", {keys::Alt('o')}},
    {"Esc [ alone", "\x1b[", {Scan(26)}},
    {"Esc before Alt-x", "\x1b\x1bx", {keys::kEsc, keys::Alt('x')}},
    {"keys mixed with text", "ab\x1b[Acd\x1bOPe",
     {"a", "b", keys::Up(), "c", "d", keys::F(1), "e"}},
    {"UTF-8 characters as code page 437", "\xc3\xa9\xe2\x96\x88\xc3\x84", {"\x82", "\xdb", "\x8e"}},
    {"a character the code page lacks is dropped", "\xe2\x82\xac" "a", {"a"}},
    {"broken UTF-8 is dropped", "\xc3(\xff" "b", {"(", "b"}},
    {"reports and unknown sequences are no keys", "\x1b[200~\x1b[<0;10;5M\x1b[?1;2c\x1b[99~x",
     {"x"}},
    {"an unfinished sequence is dropped", "\x1b[1;", {}},
    {"a sequence cut by another Esc", "\x1b[1\x1bOP", {keys::F(1)}},
};

TEST(KeyDecoderTest, TerminalBytesBecomeBiosKeys) {
  for (const Case& c : kCases) {
    EXPECT_EQ(DecodeKeys(c.bytes), c.keys) << c.name;
  }
}

// `bytes` fed one at a time without a gap, then a quiet gap.
Keys FedOneByOne(KeyDecoder& decoder, std::string_view bytes) {
  Keys got;
  for (char b : bytes) {
    decoder.Feed(std::string_view(&b, 1));
    for (auto& k : decoder.TakeKeys()) got.push_back(k);
  }
  decoder.QuietGap();
  for (auto& k : decoder.TakeKeys()) got.push_back(k);
  return got;
}

TEST(KeyDecoderTest, BytesArrivingOneByOneWithoutAGapDecodeTheSame) {
  for (const Case& c : kCases) {
    KeyDecoder decoder;
    EXPECT_EQ(FedOneByOne(decoder, c.bytes), c.keys) << c.name;
  }
}

TEST(KeyDecoderTest, EscWaitsForTheQuietGapAndPlainKeysDoNot) {
  KeyDecoder decoder;
  decoder.Feed("a");
  EXPECT_FALSE(decoder.Waiting());
  EXPECT_EQ(decoder.TakeKeys(), Keys{"a"});

  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_TRUE(decoder.TakeKeys().empty());
  decoder.QuietGap();
  EXPECT_FALSE(decoder.Waiting());
  EXPECT_EQ(decoder.TakeKeys(), Keys{keys::kEsc});

  // After the gap, a letter is just the letter, not Alt with it.
  decoder.Feed("x");
  EXPECT_EQ(decoder.TakeKeys(), Keys{"x"});

  // Half a sequence or half a character waits for the rest.
  decoder.Feed("\x1b[1");
  decoder.Feed("5;5");
  EXPECT_TRUE(decoder.Waiting());
  decoder.Feed("~\xc3");
  EXPECT_EQ(decoder.TakeKeys(), Keys{Scan(98)});
  EXPECT_TRUE(decoder.Waiting());
  decoder.Feed("\xa9");
  EXPECT_EQ(decoder.TakeKeys(), Keys{"\x82"});
  EXPECT_FALSE(decoder.Waiting());
}

// Key sequences of terminfo entries that the built-in table reads otherwise (vt52's cursor and
// function keys, the Sun console's function keys, the Linux console's Shift-Tab, the BSD
// console's Delete) and what they mean.
struct LearntKey {
  std::string bytes;
  std::string key;
};
const LearntKey kLearnt[] = {
    {"\x1b" "A", keys::Up()},
    {"\x1b" "P", keys::F(1)},
    {"\x1b[224z", keys::F(1)},
    {"\x1b[234z", Scan(133)},
    {"\x1b\t", Scan(15)},
    {"\x7f", Scan(83)},
};

KeyDecoder LearntDecoder() {
  KeyDecoder decoder;
  for (const LearntKey& k : kLearnt) EXPECT_TRUE(decoder.Learn(k.bytes, k.key)) << k.key;
  return decoder;
}

TEST(KeyDecoderTest, LearntSequencesComeBeforeTheBuiltInTable) {
  const Case cases[] = {
      {"learnt keys", "\x1b" "A\x1b[224z\x1b[234z\x1b\t\x7f",
       {keys::Up(), keys::F(1), Scan(133), Scan(15), Scan(83)}},
      {"with text and built-in keys", "a\x1b" "Pb\x1b[A\x08", {"a", keys::F(1), "b", keys::Up(),
                                                            keys::kBackspace}},
      {"Alt by the Esc prefix", "\x1b\x1b" "A\x1b" "a", {Scan(152), keys::Alt('a')}},
      {"a learnt sequence's start alone", "\x1b[22", {}},
      {"Esc Esc is still two Escs", "\x1b\x1b", {keys::kEsc, keys::kEsc}},
  };
  for (const Case& c : cases) {
    KeyDecoder at_once = LearntDecoder();
    at_once.Feed(c.bytes);
    at_once.QuietGap();
    EXPECT_EQ(at_once.TakeKeys(), c.keys) << c.name;

    KeyDecoder one_by_one = LearntDecoder();
    EXPECT_EQ(FedOneByOne(one_by_one, c.bytes), c.keys) << c.name << ", one by one";
  }
}

TEST(KeyDecoderTest, OnlyControlSequencesThatTheTableReadsOtherwiseAreLearnt) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.Learn("\x1bOA", keys::Up())) << "the table reads it so already";
  EXPECT_FALSE(decoder.Learn("\x1b[11~", keys::F(1)));
  EXPECT_FALSE(decoder.Learn("\x7f", keys::kBackspace));
  EXPECT_FALSE(decoder.Learn("", keys::Up()));
  EXPECT_FALSE(decoder.Learn("k", keys::Up())) << "typed text stays text";
  EXPECT_TRUE(decoder.Learn("\x1b" "A", keys::Up()));
  EXPECT_FALSE(decoder.Learn("\x1b" "A", keys::Down())) << "the first one stays";
  decoder.Feed("k\x1b" "A");
  EXPECT_EQ(decoder.TakeKeys(), (Keys{"k", keys::Up()}));
}

TEST(KeyDecoderTest, TerminfoEntriesTeachWhatTheBuiltInTableReadsOtherwise) {
  struct Entry {
    const char* term;
    std::vector<std::string> learnt;
  };
  const Entry entries[] = {
      {"xterm-256color", {}},
      {"linux", {"kcbt"}},  // Shift-Tab as Esc Tab
      {"vt52",
       {"kcuu1", "kcud1", "kcub1", "kcuf1", "kf1", "kf2", "kf3", "kf5", "kf6", "kf7", "kf8",
        "kf9"}},
      {"sun",
       {"khome", "kend", "kpp", "knp", "kich1", "kdch1", "kf1", "kf2", "kf3", "kf4", "kf5", "kf6",
        "kf7", "kf8", "kf9", "kf10", "kf11", "kf12"}},
  };
  for (const Entry& entry : entries) {
    int error = 0;
    ASSERT_EQ(setupterm(entry.term, STDOUT_FILENO, &error), OK) << entry.term;
    KeyDecoder decoder;
    EXPECT_EQ(LearnTerminalKeys(decoder), entry.learnt) << entry.term;
    del_curterm(cur_term);
  }
}

// Every way of cutting `bytes` in two, and byte by byte, without a gap between the pieces.
void ExpectSameKeysInAnySplit(const Case& c) {
  KeyDecoder one_by_one;
  EXPECT_EQ(FedOneByOne(one_by_one, c.bytes), c.keys) << c.name << ", one by one";
  for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
    KeyDecoder decoder;
    decoder.Feed(std::string_view(c.bytes).substr(0, cut));
    decoder.Feed(std::string_view(c.bytes).substr(cut));
    decoder.QuietGap();
    EXPECT_EQ(decoder.TakeKeys(), c.keys) << c.name << ", cut at " << cut;
    EXPECT_FALSE(decoder.Waiting()) << c.name << ", cut at " << cut;
  }
}

TEST(KeyDecoderTest, NumbersTooLargeForAnyKeyMakeNoKey) {
  const Case cases[] = {
      {"SS3 with ten digits", "\x1bO4294967296Pa", {"a"}},
      {"SS3 with forty digits", "\x1bO" + std::string(40, '9') + "Ab", {"b"}},
      {"a CSI key number", "\x1b[99999999999~c", {"c"}},
      {"a CSI modifier", "\x1b[1;2147483648Ad", {"d"}},
      {"the largest that is a key", "\x1b[57362;5u\x1bO2Q", {keys::kCtrlBreak, Scan(85)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeKeys(c.bytes), c.keys) << c.name;
    ExpectSameKeysInAnySplit(c);
  }
}

TEST(KeyDecoderTest, OverlongSequenceIsDroppedWholeAndTheKeysAfterItArrive) {
  const Case cases[] = {
      {"CSI up to its final byte", "\x1b[" + std::string(200, '1') + "~ab", {"a", "b"}},
      {"CSI with intermediates", "\x1b[" + std::string(70, ';') + " qk", {"k"}},
      {"SS3 up to its final byte", "\x1bO" + std::string(100, '5') + "Pab", {"a", "b"}},
      {"the longest SS3 still a key", "\x1bO" + std::string(61, ';') + "Px", {keys::F(1), "x"}},
      {"one byte longer", "\x1bO" + std::string(62, ';') + "Px", {"x"}},
      {"the longest CSI still a key", "\x1b[" + std::string(61, ';') + "Ax", {keys::Up(), "x"}},
      {"one byte longer", "\x1b[" + std::string(62, ';') + "Ax", {"x"}},
      {"after Alt's Esc", "\x1b\x1b[" + std::string(90, '2') + "~z", {"z"}},
      {"cut off by a key", "\x1b[" + std::string(80, '1') + "\x1bOPq", {keys::F(1), "q"}},
      {"SS3 cut off by a space", "\x1bO" + std::string(70, '7') + " x", {" ", "x"}},
      {"cut off by a character", "\x1b[" + std::string(70, '3') + "\xc3\xa9", {"\x82"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeKeys(c.bytes), c.keys) << c.name;
    ExpectSameKeysInAnySplit(c);
  }

  // The rest of a sequence that has not ended is dropped as it comes, until a quiet gap.
  KeyDecoder decoder;
  decoder.Feed("\x1b[" + std::string(100, '1'));
  decoder.Feed(std::string(100, '1'));
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_TRUE(decoder.TakeKeys().empty());
  decoder.QuietGap();
  EXPECT_FALSE(decoder.Waiting());
  decoder.Feed("12");
  EXPECT_EQ(decoder.TakeKeys(), (Keys{"1", "2"}));
}

}  // namespace
}  // namespace pc::terminal
