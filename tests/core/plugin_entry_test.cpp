#include "core/plugins/plugin_entry.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "core/app/file_io.h"
#include "core/plugins/document_snapshot.h"
#include "core/plugins/plugin_registry.h"
#include "tests/core/finishes_in_time.h"
#include "tests/core/temp_folder_test.h"

namespace ferulo::plugins {
namespace {

std::string BuiltPlugin(const std::string& name) {
    return std::string(FERULO_TEST_PLUGIN_DIR) + "/" + name;
}

class PluginEntryTest : public test::TempFolderTest {
protected:
    // A copy under another name is another library to the loader.
    std::string Copy(const std::string& built, const std::string& name) {
        std::filesystem::copy_file(BuiltPlugin(built), File(name));
        return File(name);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        EXPECT_TRUE(app::WriteFileAtomically(File(name), bytes));
        return File(name);
    }
};

TEST_F(PluginEntryTest, RecorderGivesNamePictureAndVersionTexts) {
    auto entry = PluginEntry::Load(BuiltPlugin("recorder.so"));
    ASSERT_TRUE(entry->loaded());
    EXPECT_EQ(entry->path(), BuiltPlugin("recorder.so"));
    EXPECT_EQ(entry->name(), "Recorder recorder.so");
    EXPECT_EQ(entry->version(), "1.2.3");
    EXPECT_EQ(entry->legalText(), "(C) 2026 Recorder");
    ASSERT_TRUE(entry->hasIcon());
    EXPECT_EQ(std::string(entry->icon().begin(), entry->icon().begin() + 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(entry->lookUpExecute(), nullptr);
}

struct VariantCase {
    const char* file;
    bool loaded;
    bool named;
    bool pictured;
    bool versioned;
    bool executes;
};

TEST_F(PluginEntryTest, EachVariantLacksWhatItLeavesOut) {
    const VariantCase cases[] = {
        {"recorder_noicon.so", true, true, false, true, true},
        {"recorder_noname.so", true, false, true, true, true},
        {"recorder_noexec.so", true, true, true, true, false},
        // Picture bytes are kept as given; telling a picture from nonsense is for the reader.
        {"nonsense.so", true, false, true, false, true},
        {"nonsense_nulldata.so", true, false, false, false, true},
        {"nonsense_hugesize.so", true, false, false, false, true},
        {"nonsense_nullicon.so", true, false, false, false, true},
        // Its dependency exports every name, but those are not the plug-in's.
        {"dependent.so", true, false, false, false, false},
        {"missing_dependency.so", false, false, false, false, false},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto entry = PluginEntry::Load(BuiltPlugin(c.file));
        EXPECT_EQ(entry->loaded(), c.loaded);
        EXPECT_EQ(!entry->name().empty(), c.named);
        EXPECT_EQ(entry->hasIcon(), c.pictured);
        EXPECT_EQ(!entry->version().empty(), c.versioned);
        EXPECT_EQ(!entry->legalText().empty(), c.versioned);
        EXPECT_EQ(entry->lookUpExecute() != nullptr, c.executes);
    }
}

TEST_F(PluginEntryTest, NonsensePictureKeepsItsBytes) {
    auto entry = PluginEntry::Load(BuiltPlugin("nonsense.so"));
    EXPECT_EQ(std::string(entry->icon().begin(), entry->icon().end()),
              std::string("this is no picture at all", 26));
}

TEST_F(PluginEntryTest, WhatIsNoLibraryForThisMachineGivesAnEmptyEntry) {
    std::string wrongMachine = app::ReadWholeFile(BuiltPlugin("recorder.so")).value();
    // e_machine: x86-64 (62) becomes AArch64 (183), anything else becomes x86-64.
    wrongMachine[18] = wrongMachine[18] == 62 ? static_cast<char>(183) : 62;
    wrongMachine[19] = 0;
    std::filesystem::create_directory(File("folder.so"));
    const std::string paths[] = {
        Write("x.frp", "This is a text file.\r\n"),
        Write("empty.so", ""),
        Write("elf_header_only.so",
              "\x7f"
              "ELF\x02\x01\x01"),
        Write("wrong_machine.so", wrongMachine),
        File("folder.so"),
        File("absent.so"),
        "",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto entry = PluginEntry::Load(path);
        EXPECT_FALSE(entry->loaded());
        EXPECT_EQ(entry->path(), path);
        EXPECT_EQ(entry->name(), "");
        EXPECT_EQ(entry->version(), "");
        EXPECT_EQ(entry->legalText(), "");
        EXPECT_FALSE(entry->hasIcon());
        EXPECT_EQ(entry->lookUpExecute(), nullptr);
    }
}

TEST_F(PluginEntryTest, NamedPipeDoesNotBlockTheLoader) {
    ASSERT_EQ(::mkfifo(File("pipe.so").c_str(), 0600), 0);
    EXPECT_TRUE(test::FinishesWithin(std::chrono::seconds(5), [&] {
        if (PluginEntry::Load(File("pipe.so"))->loaded())
            ::_exit(1);
    }));
}

TEST_F(PluginEntryTest, BareFileNameIsTheFileInTheCurrentFolder) {
    Copy("recorder.so", "bare.so");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    auto entry = PluginEntry::Load("bare.so");
    auto system = PluginEntry::Load("libm.so.6");  // a system library, not in this folder
    std::filesystem::current_path(before);
    ASSERT_TRUE(entry->loaded());
    EXPECT_EQ(entry->name(), "Recorder bare.so");
    EXPECT_FALSE(system->loaded());
}

// A host that answers every message with a fixed value, for the recorder to report.
intptr_t AnswerHost(FeruloHost*, uint32_t message, uintptr_t, intptr_t row) {
    static const char kUrl[] = "http://127.0.0.1/a";
    switch (message) {
        case FERULO_ACTIVE_URL:
            return reinterpret_cast<intptr_t>(kUrl);
        case FERULO_DOCUMENT_COUNT:
            return 2;
        case FERULO_DOCUMENT_TITLE:
            return row == 1 ? reinterpret_cast<intptr_t>("line\nbreak") : 0;
        case FERULO_MENU_STYLE:
            return 3;
        default:
            return 0;
    }
}

TEST_F(PluginEntryTest, ExecuteRunsTheLibrarysOwnFunction) {
    const std::string path = Copy("recorder.so", "run.so");
    auto entry = PluginEntry::Load(path);
    FeruloPluginExecuteFunction execute = entry->lookUpExecute();
    ASSERT_NE(execute, nullptr);
    FeruloHost host{FERULO_PLUGIN_API_VERSION, sizeof(FeruloHost), AnswerHost, nullptr};
    EXPECT_EQ(execute(&host, nullptr, "selected"), 1);

    // The loaded library again (not a second copy): its report tells what the call saw.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto report = reinterpret_cast<const char* (*)()>(dlsym(module, "RecorderReport"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(std::string(report()),
              "calls=1\nname=Recorder run.so\napi_version=1\ndocument=null\ntext=selected\n"
              "38001=http://127.0.0.1/a\n38002=(null)\n38003=2\n"
              "38004.0=(null)\n38004.last=(null)\n38004.out=(null)\n38004.minus1=(null)\n"
              "38005.0=(null)\n38005.last=line\\nbreak\n38005.out=(null)\n38005.minus1=(null)\n"
              "38006.null=1\n38006.same=1\n38007=3\n");
    dlclose(module);
}

TEST_F(PluginEntryTest, RecorderReportsTheDocumentAndAppendsToItsLog) {
    const std::string path = Copy("recorder.so", "run.so");
    auto entry = PluginEntry::Load(path);
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto setOpenUrl = reinterpret_cast<void (*)(const char*)>(dlsym(module, "RecorderSetOpenUrl"));
    auto report = reinterpret_cast<const char* (*)()>(dlsym(module, "RecorderReport"));
    setOpenUrl("http://127.0.0.1/new");

    DocumentData data;
    data.url = "http://127.0.0.1/page";
    data.title = "ページ";
    data.hasBody = true;
    data.elements.push_back({FERULO_ELEMENT_IMG, "http://127.0.0.1/p.png", std::nullopt, "絵"});
    data.frames.push_back(std::nullopt);
    data.selectionHtml = "<b>a</b>\r\n";
    const FeruloDocument* document = MakeDocument(data);
    FeruloHost host{FERULO_PLUGIN_API_VERSION, sizeof(FeruloHost), AnswerHost, nullptr};
    ::setenv("FERULO_RECORDER_LOG", File("log.txt").c_str(), 1);
    entry->lookUpExecute()(&host, document, "");
    entry->lookUpExecute()(&host, document, "");
    ::unsetenv("FERULO_RECORDER_LOG");
    ReleaseDocument(document);

    const std::string text = report();
    for (const char* line :
         {"calls=2\n", "document=set\nurl=http://127.0.0.1/page\n", "title=\x83y\x81[\x83W\n",
          "has_body=1\nframe_count=1\n", "element_count=1\nelement0.kind=3\n",
          "element0.url=http://127.0.0.1/p.png\nelement0.raw=(null)\n", "element0.text=\x8aG\n",
          "selection_html=<b>a</b>\\r\\n\n", "text=\n38000=0\n", "38006.null=1\n38006.same=0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    const std::string log = app::ReadWholeFile(File("log.txt")).value_or("");
    EXPECT_EQ(log.find("calls=1\n"), 0u);
    EXPECT_EQ(log.substr(log.find("calls=2\n")), text);
    dlclose(module);
}

// Told before its library goes, a plug-in can close its windows even where the library stays
// mapped; one without the export is simply unloaded.
TEST_F(PluginEntryTest, UnloadingTellsThePluginFirst) {
    ::setenv("FERULO_RECORDER_LOG", File("log.txt").c_str(), 1);
    auto told = PluginEntry::Load(Copy("recorder.so", "told.so"));
    auto silent = PluginEntry::Load(BuiltPlugin("recorder_noexec.so"));
    ASSERT_TRUE(told->loaded() && silent->loaded());
    EXPECT_FALSE(std::filesystem::exists(File("log.txt")));
    told.reset();
    silent.reset();
    ::unsetenv("FERULO_RECORDER_LOG");
    EXPECT_EQ(app::ReadWholeFile(File("log.txt")).value_or(""), "unload\n");
}

TEST_F(PluginEntryTest, ManyCopiesLoadAsManyEntriesInNameOrder) {
    for (int i = 0; i < 120; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.so", i);
        Copy("recorder.so", name);
    }
    PluginList list;
    LoadPlugins(list, dir_, true);
    ASSERT_EQ(list.size(), 120u);
    std::set<std::string> names;
    for (int i = 0; i < 120; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.so", i);
        EXPECT_EQ(list[i]->path(), File(name));
        EXPECT_TRUE(list[i]->loaded());
        EXPECT_EQ(list[i]->name(), std::string("Recorder ") + name);
        names.insert(list[i]->name());
    }
    EXPECT_EQ(names.size(), 120u);
}

TEST_F(PluginEntryTest, LoadPluginsTakesEnabledOnesAndKeepsFailures) {
    Copy("recorder.so", "a.so");
    Copy("recorder.so", "b.so");
    Copy("recorder_noname.so", "c.so");
    Write("x.frp", "not a library");
    ASSERT_TRUE(WritePluginList(dir_, {{File("c.so"), "1"}, {File("b.so"), "0"}}));

    PluginList list;
    LoadPlugins(list, dir_, true);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->path(), File("c.so"));
    EXPECT_TRUE(list[0]->loaded());
    EXPECT_EQ(list[0]->name(), "");
    EXPECT_EQ(list[1]->path(), File("x.frp"));
    EXPECT_FALSE(list[1]->loaded());
    EXPECT_EQ(list[2]->path(), File("a.so"));
    EXPECT_EQ(list[2]->name(), "Recorder a.so");
}

TEST_F(PluginEntryTest, PluginsOffLeaveTheListEmpty) {
    Copy("recorder.so", "a.so");
    PluginList list;
    LoadPlugins(list, dir_, true);
    ASSERT_EQ(list.size(), 1u);
    LoadPlugins(list, dir_, false);
    EXPECT_TRUE(list.empty());
}

TEST_F(PluginEntryTest, ReloadingRunsTheLibraryAfresh) {
    const std::string path = Copy("recorder.so", "a.so");
    PluginList list;
    LoadPlugins(list, dir_, true);
    FeruloHost host{FERULO_PLUGIN_API_VERSION, sizeof(FeruloHost), AnswerHost, nullptr};
    list[0]->lookUpExecute()(&host, nullptr, nullptr);
    list[0]->lookUpExecute()(&host, nullptr, nullptr);

    // The old library is unloaded first, so the new one starts without the old calls.
    LoadPlugins(list, dir_, true);
    ASSERT_EQ(list.size(), 1u);
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto calls = reinterpret_cast<int (*)()>(dlsym(module, "RecorderCalls"));
    EXPECT_EQ(calls(), 0);
    dlclose(module);
}

}  // namespace
}  // namespace ferulo::plugins
