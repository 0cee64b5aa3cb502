// A fresh folder for each test, removed afterwards (permissions restored first, so tests may
// take them away).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/app/file_io.h"

namespace ferulo::test {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ferulo-test-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ec))
            ::chmod(entry.path().c_str(), entry.is_directory() ? 0700 : 0600);
        ::chmod(dir_.c_str(), 0700);
        std::filesystem::remove_all(dir_, ec);
    }
    std::string File(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
};

// Files are made under the umask most desktops use, whatever the test runner's is.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

// A settings file in a fresh folder, written and read as bytes.
class IniFileTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        path_ = File("Ferulo.ini");
    }
    void WriteText(const std::string& text) { ASSERT_TRUE(app::WriteFileAtomically(path_, text)); }
    std::string ReadText() { return app::ReadWholeFile(path_).value_or("<missing>"); }

    std::string path_;
};

}  // namespace ferulo::test
