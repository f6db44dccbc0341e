// `rivuduzod export`, run as a user runs it from a host folder of its own:
// with the stand-in V4 plug-in in its chooks folder a document imported
// from a V4 model is written out again as one; without a V4 plug-in the
// export is refused with the warning said once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/v4plugin/v4s_file.h"
#include "tests/support/program_run.h"
#include "tests/support/v4_host_dir.h"
#include "tests/support/v4_journal.h"
#include "tests/support/v4_model_builder.h"
#include "tests/support/v4_model_wire.h"

namespace {

namespace fs = std::filesystem;
using rivu::test::V4HostDir;

using Outcome = rivu::test::ProgramOutcome;

// Runs the host folder's program with RIVU_DATA_HOME in the folder.
Outcome RunHost(const V4HostDir& host, const std::vector<std::string>& args)
{
    return rivu::test::RunProgram(host.program(), args, {"RIVU_DATA_HOME=" + host.file("home")},
                                  host.file("stdout"), host.file("stderr"));
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

const char kMissing[] = "The CATIA V4 plug-in could not be loaded from the host's chooks folder.";

TEST(ExportCommand, AV4ModelImportedIsWrittenOutAgain)
{
    V4HostDir host;
    ASSERT_TRUE(host.ok());
    rivu::test::V4ModelBuilder model("PART");
    const int set = model.set(model.master());
    model.point(set, {1, 2, 3}, {1, 4, 7, 0, ""});
    model.line(set, {0, 0, 0}, {10, 0, 0}, {1, 2, 8, 0, ""});
    rivu::test::v4_circle(model, set, {}, 5, 0, 90, {1, 3, 9, 0, ""});
    ASSERT_TRUE(model.write(host.file("in.model")));
    const std::string doc = host.file("doc.rvd");

    const Outcome imported = RunHost(host, {"import", host.file("in.model"), "--doc", doc});
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    const Outcome exported = RunHost(host, {"export", "--doc", doc, host.file("out.model")});
    EXPECT_EQ(exported.status, 0) << exported.out << exported.err;
    EXPECT_EQ(exported.out, host.file("out.model") + ": exported: 3 entities written\n");
    EXPECT_EQ(Count(exported.err, kMissing), 0u);

    const rivu::test::V4Journal journal = rivu::test::read_v4_journal(host.file("out.model"));
    ASSERT_TRUE(journal.ok()) << journal.error;
    EXPECT_EQ(journal.of("wrpt3D").size(), 1u);
    EXPECT_EQ(journal.of("wrln3D").size(), 1u);
    EXPECT_EQ(journal.of("wrcon3D").size(), 1u);
    ASSERT_EQ(journal.of("wrpt3D").size(), 1u);
    EXPECT_EQ(journal.of("wrpt3D")[0].reals(1), (std::vector<double>{1, 2, 3}));
    // The layers the model gave went to host levels and come back.
    std::vector<long long> layers;
    for (const auto& call : journal.of("wrentlay")) layers.push_back(call.integer(1));
    EXPECT_EQ(layers, (std::vector<long long>{7, 8, 9}));
    const v4s::ReadResult read = v4s::read_model_file(host.file("out.model"));
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_EQ(read.file->models.at(0).entities.size(), 3u);
    // The document itself is left as it was.
    EXPECT_EQ(fs::file_size(doc) > 0, true);
}

TEST(ExportCommand, WhatAV4ModelCannotHoldIsSaidWithWhyAndTheExportFails)
{
    V4HostDir host;
    ASSERT_TRUE(host.ok());
    rivu::test::V4ModelBuilder model("PART");
    const int point = model.point(model.set(model.master()), {1, 2, 3});
    model.text3d(point, "P1", {0, 0, 1});
    ASSERT_TRUE(model.write(host.file("in.model")));
    const std::string doc = host.file("doc.rvd");

    ASSERT_EQ(RunHost(host, {"settings", "--set", "readv4.load_labels=true"}).status, 0);
    const Outcome imported = RunHost(host, {"import", host.file("in.model"), "--doc", doc});
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    const Outcome exported = RunHost(host, {"export", "--doc", doc, host.file("out.model")});
    EXPECT_EQ(exported.status, 1) << exported.out << exported.err;
    // The point and the curves the note's text is drawn with are written.
    EXPECT_EQ(exported.out, host.file("out.model") +
                                ": exported: 3 entities written, 1 not written: 1 note (not "
                                "written to V4 models)\n");
    const v4s::ReadResult read = v4s::read_model_file(host.file("out.model"));
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_EQ(read.file->models.at(0).entities.size(), 3u);
}

TEST(ExportCommand, WithoutAV4PluginTheExportIsRefusedWithOneWarning)
{
    // A real document, made where the V4 plug-in is, then exported where it is not.
    V4HostDir maker;
    ASSERT_TRUE(maker.ok());
    rivu::test::V4ModelBuilder model("PART");
    model.point(model.set(model.master()), {1, 2, 3});
    ASSERT_TRUE(model.write(maker.file("in.model")));
    const Outcome made =
        RunHost(maker, {"import", maker.file("in.model"), "--doc", maker.file("doc.rvd")});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    V4HostDir host(V4HostDir::Plugin::None);
    ASSERT_TRUE(host.ok());
    const std::string doc = host.file("doc.rvd");
    fs::copy_file(maker.file("doc.rvd"), doc);
    const Outcome run = RunHost(host, {"export", "--doc", doc, host.file("out.model")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              host.file("out.model") + ": not exported: CATIA V4 support is not installed\n");
    EXPECT_EQ(Count(run.err, kMissing), 1u) << run.err;
    EXPECT_FALSE(fs::exists(host.file("out.model")));
    // Commands that do not ask for V4 say nothing of it.
    const Outcome version = RunHost(host, {"contents", "--doc", doc});
    EXPECT_EQ(Count(version.err, kMissing), 0u) << version.err;
}

TEST(ExportCommand, TheCommandLineIsChecked)
{
    V4HostDir host;
    ASSERT_TRUE(host.ok());
    const std::string doc = host.file("doc.rvd");
    std::ofstream(doc).close();
    EXPECT_EQ(RunHost(host, {"export", host.file("out.model")}).status, 2);
    EXPECT_EQ(RunHost(host, {"export", "--doc", doc}).status, 2);
    EXPECT_EQ(
        RunHost(host, {"export", "--doc", doc, host.file("a.model"), host.file("b.model")}).status,
        2);
    // A document that is not there is not made by the export.
    const Outcome missing =
        RunHost(host, {"export", "--doc", host.file("none.rvd"), host.file("out.model")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(fs::exists(host.file("none.rvd")));
    EXPECT_FALSE(fs::exists(host.file("out.model")));
}

}  // namespace
