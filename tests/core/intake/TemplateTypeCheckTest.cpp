// Whether template files open in this program: both ddeexec keys of the
// template type must name this program's service and topic.

#include "core/install/FileTypeKeys.h"
#include "core/install/InstallNames.h"
#include "core/intake/TemplateTypeCheck.h"
#include "core/platform/RegistryHive.h"
#include "core/platform/RegistryKey.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

const std::string kTitle = "Velvora Vivazova Card";
// Ends in a backslash so that appending Application or Topic gives the two subkeys the check
// reads.
const std::string kDdeexec = "\\Velvora.Vivazova.Card.Template\\shell\\open\\ddeexec\\";

// Creates the key under ClassesRoot; a null value leaves it without a default value. The ASSERTs
// return only from this helper, yet still mark the test failed.
void put(RegistryHive &hive, const std::string &path, const char *value) {
  auto key = RegistryKey::openWrite(hive, RegistryRoot::ClassesRoot, path);
  ASSERT_TRUE(key);
  if (value) {
    ASSERT_TRUE(key->writeString("", value));
  }
}

TEST(TemplateTypeCheck, BothKeysMustNameThisProgram) {
  struct Case {
    const char *name;
    // A null topic likewise leaves its key out.
    const char *application; // nullptr: key missing
    const char *topic;
    bool registered;
  };
  // Only an exact match of both values counts; the service name is compared with case, so kelvo is
  // not KELVO.
  const Case cases[] = {
      {"ours", "KELVO", "ZorbTemplate", true},
      {"nothing registered", nullptr, nullptr, false},
      {"another program's service", "OTHERAPP", "ZorbTemplate", false},
      {"another topic", "KELVO", "System", false},
      {"service in other case", "kelvo", "ZorbTemplate", false},
      {"topic key missing", "KELVO", nullptr, false},
      {"service key missing", nullptr, "ZorbTemplate", false},
  };
  for (const Case &c : cases) {
    RegistryHive hive;
    if (c.application)
      put(hive, kDdeexec + "Application", c.application);
    if (c.topic)
      put(hive, kDdeexec + "Topic", c.topic);
    EXPECT_EQ(IsTemplateTypeRegistered(hive, kTitle), c.registered) << c.name;
    // Asking creates nothing.
    if (!c.application) {
      EXPECT_FALSE(RegistryKey::openRead(hive, RegistryRoot::ClassesRoot, kDdeexec + "Application")) << c.name;
    }
  }
}

TEST(TemplateTypeCheck, WhatTheInstallerWritesCounts) {
  RegistryHive hive;
  // Built with empty folder lists: only the file type keys are used, and those depend on the title
  // alone.
  const install::InstallNames names = install::MakeInstallNames(kTitle, {}, {});
  for (const install::ClassKeyValue &kv : install::FileTypeKeys(names)) {
    auto key = RegistryKey::openWrite(hive, RegistryRoot::ClassesRoot, kv.key);
    ASSERT_TRUE(key) << kv.key;
    // Some entries only create a key; only those with hasValue get a value written.
    if (kv.hasValue) {
      ASSERT_TRUE(key->writeString(kv.name, kv.value)) << kv.key;
    }
  }
  EXPECT_TRUE(IsTemplateTypeRegistered(hive, kTitle));
}

// Both keys exist but have no default value, so neither names the service or topic.
TEST(TemplateTypeCheck, KeysWithoutADefaultValueDoNotCount) {
  RegistryHive hive;
  put(hive, kDdeexec + "Application", nullptr);
  put(hive, kDdeexec + "Topic", nullptr);
  EXPECT_FALSE(IsTemplateTypeRegistered(hive, kTitle));
}

} // namespace
