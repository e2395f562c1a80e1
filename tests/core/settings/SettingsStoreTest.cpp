// The settings key against a temporary registry file: load order, defaults,
// failure rules and the writes at the end.

#include <gtest/gtest.h>

#include "core/document/TUserInfo.h"
#include "core/platform/RegistryHive.h"
#include "core/settings/SettingsStore.h"
#include "support/TestSupport.h"

namespace kelvo {
namespace {

constexpr RegistryRoot HKCU = RegistryRoot::CurrentUser;
const std::string kTitle = "Velvora Vivazova Card";
const std::string kKey = "Software\\Tandrel Systems\\Velvora Vivazova Card";
// Custom colours live in a subkey of the settings key.
const std::string kCustom = kKey + "\\CustomColors";

// Each test gets a fresh temporary directory. file() names a registry file in it, which tests
// reopen to see what reached disk.
class SettingsStoreTest : public ::testing::Test {
protected:
  std::string file() const { return dir.file("registry.reg"); }
  test::TempDir dir;
};

TEST(ColourScheme, DefaultsMatchTheDocument) {
  EXPECT_EQ(DefaultColours(), kDefaultWindowColors);
  // 5 + 164 * 256 + 255 * 65536 = 16753669, the same number the colour file writes for color1.
  EXPECT_EQ(DefaultColours()[kWindowColour], 5u + 164u * 256 + 255u * 65536);
}

TEST_F(SettingsStoreTest, NoKeyAtAllGivesDefaultsAndCreatesTheKey) {
  {
    RegistryHive hive(file());
    SettingsStore store(hive, kTitle);
    const Settings s = store.LoadAll();
    EXPECT_EQ(s.units, 0);
    EXPECT_TRUE(s.hints);
    EXPECT_FALSE(s.bannerHelpShown);
    EXPECT_EQ(s.colours, DefaultColours());
    EXPECT_EQ(s.fontSize, 10);
    EXPECT_EQ(s.reopen, (std::array<std::string, 8>{}));
    EXPECT_TRUE(s.customColours.empty());
    EXPECT_EQ(s.signatureLook, SignatureLook::Card);
  }
  // A second hive on the same file sees both keys. So LoadAll creates them, and they reach the
  // file by the time the first hive is destroyed.
  RegistryHive again(file());
  EXPECT_TRUE(again.keyExists(HKCU, kKey));
  EXPECT_TRUE(again.keyExists(HKCU, kCustom));
}

// Each case writes one or two values into a fresh hive and loads, and a value of the wrong type
// keeps its default. Font size 9 is refused while 12 is taken. Hints go off only for integer 0,
// and BannerHelp counts when present with any value. showCard gives the icon only for integer 1.
TEST_F(SettingsStoreTest, LoadSettingsReadsEachValueOnItsOwn) {
  struct Case {
    const char *name;
    std::function<void(RegistryHive &)> setUp;
    std::function<void(const Settings &)> check;
  };
  const Case cases[] = {
      {"size 9 is ignored", [](RegistryHive &h) { h.writeInt(HKCU, kKey, "size", 9); },
       [](const Settings &s) { EXPECT_EQ(s.fontSize, 10); }},
      {"size 12 is taken", [](RegistryHive &h) { h.writeInt(HKCU, kKey, "size", 12); },
       [](const Settings &s) { EXPECT_EQ(s.fontSize, 12); }},
      {"size as text is ignored", [](RegistryHive &h) { h.writeString(HKCU, kKey, "size", "8"); },
       [](const Settings &s) { EXPECT_EQ(s.fontSize, 10); }},
      {"hints 5 leaves hints on", [](RegistryHive &h) { h.writeInt(HKCU, kKey, "hints", 5); },
       [](const Settings &s) { EXPECT_TRUE(s.hints); }},
      {"hints 0 turns them off", [](RegistryHive &h) { h.writeInt(HKCU, kKey, "hints", 0); },
       [](const Settings &s) { EXPECT_FALSE(s.hints); }},
      {"hints as text 0 is unreadable", [](RegistryHive &h) { h.writeString(HKCU, kKey, "hints", "0"); },
       [](const Settings &s) { EXPECT_TRUE(s.hints); }},
      {"bannerhelp counts by presence",
       [](RegistryHive &h) { h.writeString(HKCU, kKey, "BannerHelp", "whatever"); },
       [](const Settings &s) { EXPECT_TRUE(s.bannerHelpShown); }},
      {"units any integer", [](RegistryHive &h) { h.writeInt(HKCU, kKey, "units", 2); },
       [](const Settings &s) { EXPECT_EQ(s.units, 2); }},
      {"one colour of the wrong type keeps its default, the others load",
       [](RegistryHive &h) {
         h.writeString(HKCU, kKey, "color1", "255");
         h.writeInt(HKCU, kKey, "colorA", 255);
       },
       [](const Settings &s) {
         ColourScheme expected = DefaultColours();
         expected[kButtonColour] = 255;
         EXPECT_EQ(s.colours, expected);
       }},
      {"reopen gap: value 2 missing loses value 3",
       [](RegistryHive &h) {
         // The reopen values are read in order and stop at the first one missing, blank after
         // trimming or not a string, so any later ones are lost.
         h.writeString(HKCU, kKey, "reopen1", "a.kc");
         h.writeString(HKCU, kKey, "reopen3", "c.kc");
       },
       [](const Settings &s) {
         EXPECT_EQ(s.reopen[0], "a.kc");
         EXPECT_EQ(s.reopen[1], "");
         EXPECT_EQ(s.reopen[2], "");
       }},
      {"reopen values trimmed, blank one stops",
       [](RegistryHive &h) {
         h.writeString(HKCU, kKey, "reopen1", "  a.kc ");
         h.writeString(HKCU, kKey, "reopen2", "   ");
         h.writeString(HKCU, kKey, "reopen3", "c.kc");
       },
       [](const Settings &s) {
         EXPECT_EQ(s.reopen[0], "a.kc");
         EXPECT_EQ(s.reopen[2], "");
       }},
      {"reopen of the wrong type counts as empty",
       [](RegistryHive &h) {
         h.writeInt(HKCU, kKey, "reopen1", 5);
         h.writeString(HKCU, kKey, "reopen2", "b.kc");
       },
       [](const Settings &s) { EXPECT_EQ(s.reopen[1], ""); }},
      {"showCard 1 gives the icon", [](RegistryHive &h) { h.writeInt(HKCU, kKey, "showCard", 1); },
       [](const Settings &s) { EXPECT_EQ(s.signatureLook, SignatureLook::Icon); }},
      {"showCard 0 gives the card", [](RegistryHive &h) { h.writeInt(HKCU, kKey, "showCard", 0); },
       [](const Settings &s) { EXPECT_EQ(s.signatureLook, SignatureLook::Card); }},
      {"showCard 2 gives the card", [](RegistryHive &h) { h.writeInt(HKCU, kKey, "showCard", 2); },
       [](const Settings &s) { EXPECT_EQ(s.signatureLook, SignatureLook::Card); }},
      {"showCard as text gives the card",
       [](RegistryHive &h) { h.writeString(HKCU, kKey, "showCard", "1"); },
       [](const Settings &s) { EXPECT_EQ(s.signatureLook, SignatureLook::Card); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A hive built without a file keeps its values in memory only.
    RegistryHive hive;
    c.setUp(hive);
    c.check(SettingsStore(hive, kTitle).LoadAll());
  }
}

TEST_F(SettingsStoreTest, ReopenGapIsLostAtTheEnd) {
  {
    RegistryHive hive(file());
    hive.writeString(HKCU, kKey, "reopen1", "a.kc");
    hive.writeString(HKCU, kKey, "reopen3", "c.kc");
  }
  {
    RegistryHive hive(file());
    SettingsStore store(hive, kTitle);
    // Loading stops before reopen3 at the gap. SaveAtEnd then writes all eight reopen values, the
    // unused ones as empty strings, and hints as 1. bannerhelp is not written while the help was
    // not shown.
    store.SaveAtEnd(store.LoadAll());
  }
  RegistryHive hive(file());
  EXPECT_EQ(hive.readString(HKCU, kKey, "reopen1"), "a.kc");
  for (int i = 2; i <= 8; ++i)
    EXPECT_EQ(hive.readString(HKCU, kKey, "reopen" + std::to_string(i)), "") << i;
  EXPECT_EQ(hive.readInt(HKCU, kKey, "hints"), 1);
  EXPECT_FALSE(hive.valueType(HKCU, kKey, "bannerhelp"));
}

TEST_F(SettingsStoreTest, EndWritesHintsReopenAndBannerHelpAndTheNextRunReadsThem) {
  // SaveAtEnd writes hints, bannerhelp, reopen and custom colours, and a new store on the reopened
  // file reads them back. bannerhelp is stored as integer 1.
  Settings s;
  s.hints = false;
  s.bannerHelpShown = true;
  s.reopen[0] = "/home/u/b.kc";
  s.reopen[1] = "/home/u/a.ad";
  s.customColours = {"colorB=FF00", "colorD=123456"};
  {
    RegistryHive hive(file());
    SettingsStore(hive, kTitle).SaveAtEnd(s);
  }
  RegistryHive hive(file());
  const Settings loaded = SettingsStore(hive, kTitle).LoadAll();
  EXPECT_FALSE(loaded.hints);
  EXPECT_TRUE(loaded.bannerHelpShown);
  EXPECT_EQ(loaded.reopen, s.reopen);
  EXPECT_EQ(loaded.customColours, s.customColours);
  EXPECT_EQ(hive.readInt(HKCU, kKey, "bannerhelp"), 1);
}

TEST_F(SettingsStoreTest, RemovedCustomColourDisappearsAtTheEnd) {
  RegistryHive hive;
  hive.writeString(HKCU, kCustom, "colorA", "FFFFFF");
  hive.writeString(HKCU, kCustom, "colorC", "00FF00");
  hive.writeInt(HKCU, kCustom, "colorE", 5); // unreadable: counts as empty
  SettingsStore store(hive, kTitle);
  // Each string value in the subkey becomes "name=value", and the integer colorE is skipped.
  std::vector<std::string> list = store.LoadCustomColours();
  ASSERT_EQ(list, (std::vector<std::string>{"colorA=FFFFFF", "colorC=00FF00"}));
  list.erase(list.begin());            // removed in the dialog
  list.push_back("COLORP=ABCDEF");     // names compared without regard to case
  list.push_back("colorC=111111");     // a later duplicate does not count
  list.push_back("colorF=");           // empty: not written
  // The subkey is made to match the list. colorA, no longer listed, and colorE are removed. The
  // first of the two colorC entries wins, the empty colorF is not written, and COLORP is stored as
  // colorP.
  store.SaveCustomColours(list);
  EXPECT_EQ(hive.valueNames(HKCU, kCustom), (std::vector<std::string>{"colorC", "colorP"}));
  EXPECT_EQ(hive.readString(HKCU, kCustom, "colorC"), "00FF00");
  EXPECT_EQ(hive.readString(HKCU, kCustom, "colorP"), "ABCDEF");
}

// These calls write straight into the hive, with no SaveAtEnd needed.
TEST_F(SettingsStoreTest, ValuesWrittenDuringTheRun) {
  RegistryHive hive;
  SettingsStore store(hive, kTitle);
  store.SaveFontSize(10);
  store.SaveUnits(2);
  store.SaveMailChoices("My card", SignatureLook::Icon);
  ColourScheme scheme = DefaultColours();
  scheme[kEntryPaneColour] = 255;
  // SaveScheme writes every slot as an integer, unchanged slots at their defaults, and LoadScheme
  // reads them back over a scheme.
  store.SaveScheme(scheme);
  EXPECT_EQ(hive.readInt(HKCU, kKey, "size"), 10);
  EXPECT_EQ(hive.readInt(HKCU, kKey, "units"), 2);
  EXPECT_EQ(hive.readString(HKCU, kKey, "name"), "My card");
  EXPECT_EQ(hive.readInt(HKCU, kKey, "showCard"), 1);
  EXPECT_EQ(store.ReadSignatureName(), "My card");
  EXPECT_EQ(store.ReadShowCard(), SignatureLook::Icon);
  EXPECT_EQ(hive.readInt(HKCU, kKey, "color3"), 255);
  EXPECT_EQ(hive.readInt(HKCU, kKey, "color1"), 16753669);
  ColourScheme loaded = DefaultColours();
  store.LoadScheme(loaded);
  EXPECT_EQ(loaded, scheme);
  store.SaveMailChoices("", SignatureLook::Card);
  EXPECT_EQ(hive.readInt(HKCU, kKey, "showCard"), 0);
}

TEST_F(SettingsStoreTest, RememberedSignIn) {
  RegistryHive hive;
  SettingsStore store(hive, kTitle);
  // With nothing stored, the user name is empty and remember defaults to true.
  EXPECT_EQ(store.ReadRememberedSignIn().userName, "");
  EXPECT_TRUE(store.ReadRememberedSignIn().remember);

  store.WriteRememberedSignIn(" ann lee ", "secret1", true);
  // The user name is kept as typed, blanks included, and Uncheck stays absent while remembering.
  EXPECT_EQ(hive.readString(HKCU, kKey, "LastUser"), " ann lee ");
  EXPECT_FALSE(hive.valueType(HKCU, kKey, "Uncheck"));
  const auto stored = hive.readString(HKCU, kKey, "Password");
  ASSERT_TRUE(stored);
  // The stored password differs from the typed one, yet ReadRememberedSignIn gives the typed one
  // back.
  EXPECT_NE(*stored, "secret1");
  RememberedSignIn r = store.ReadRememberedSignIn();
  EXPECT_EQ(r.userName, " ann lee ");
  EXPECT_EQ(r.password, "secret1");
  EXPECT_TRUE(r.remember);

  store.WriteRememberedSignIn("ann", "secret1", false);
  // Not remembering writes Uncheck as 1 and removes the stored password.
  EXPECT_EQ(hive.readInt(HKCU, kKey, "Uncheck"), 1);
  EXPECT_FALSE(hive.valueType(HKCU, kKey, "Password"));
  r = store.ReadRememberedSignIn();
  EXPECT_FALSE(r.remember);
  EXPECT_EQ(r.password, "");

  hive.writeString(HKCU, kKey, "Uncheck", "1"); // unreadable: remember
  // Only an integer Uncheck turns remembering off.
  EXPECT_TRUE(store.ReadRememberedSignIn().remember);
}

TEST_F(SettingsStoreTest, WritesToAKeyThatCannotBeSavedAreSkippedSilently) {
  // The registry file lies under a plain file: every flush fails.
  test::writeFile(dir.path() / "plain", "x");
  // The registry file's directory would have to sit inside a plain file, so it cannot be created.
  RegistryHive hive(dir.path() / "plain" / "registry.reg");
  SettingsStore store(hive, kTitle);
  Settings s = store.LoadAll();
  s.hints = false;
  store.SaveAtEnd(s); // no throw, no report
  // The failed flushes leave the values held in the hive in place.
  EXPECT_FALSE(store.LoadAll().hints); // the values are still held in memory
}

TEST_F(SettingsStoreTest, EmptyTitleTouchesNothing) {
  RegistryHive hive;
  // With an empty title the store reads and writes nothing. The 12 under the parent key is not
  // loaded, SaveFontSize leaves it as it is, and DeleteSettingsKey reports false.
  hive.writeInt(HKCU, "Software\\Tandrel Systems", "size", 12);
  SettingsStore store(hive, "");
  EXPECT_EQ(store.LoadAll().fontSize, 10);
  store.SaveFontSize(8);
  EXPECT_FALSE(store.DeleteSettingsKey());
  EXPECT_EQ(hive.readInt(HKCU, "Software\\Tandrel Systems", "size"), 12);
}

TEST_F(SettingsStoreTest, DeleteSettingsKeyTakesTheSubkey) {
  RegistryHive hive;
  SettingsStore store(hive, kTitle);
  store.SaveAtEnd(store.LoadAll());
  // Deleting removes the titled key while its parent key stays.
  EXPECT_TRUE(store.DeleteSettingsKey());
  EXPECT_FALSE(hive.keyExists(HKCU, kKey));
  EXPECT_TRUE(hive.keyExists(HKCU, "Software\\Tandrel Systems"));
}

} // namespace
} // namespace kelvo
