// The check of a caller's file: what is no regular file is refused before anything opens
// it, and the connections named as the file's readers check its schema again as they
// read it, wherever the name leads by then.
#include "core/caller_file.h"

#include <filesystem>

#include "core/core_test_fixture.h"
#include "platform/ado/quoted_text.h"
#include "schema/application_database.h"
#include "testing/special_files.h"

namespace {

namespace fs = std::filesystem;
using core_test::RaisedBy;

class CallerFileTest : public core_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        ConnectDefault();
    }
    std::string File(const std::string& name) const { return db->Folder().File(name); }
};

TEST_F(CallerFileTest, WhatIsNoRegularFileIsRefusedBeforeAnythingOpensIt) {
    // A FIFO that something opened for reading would wait on for ever.
    test_support::MakeFifo(File("fifo.db"));
    test_support::MakeSocket(File("socket.db"));
    fs::create_symlink("/dev/null", File("device.db"));
    fs::create_symlink(File("fifo.db"), File("fifo-link.db"));
    for (const char* name : {"fifo.db", "socket.db", "device.db", "fifo-link.db"}) {
        SCOPED_TRACE(name);
        const auto raised = RaisedBy([&] { tarvelin::CheckCallerFile(File(name)); });
        EXPECT_EQ(raised.number, automation::errors::kBusiness);
        EXPECT_EQ(raised.description, tarvelin::kFileNotRegular);
    }
}

TEST_F(CallerFileTest, TheReadersCheckWhatTheNameLeadsToWhenTheyReadIt) {
    const std::string clean = File("clean.db"), view = File("view.db"), link = File("caller.db");
    schema::CreateOutsideFile(clean, "CREATE TABLE Pacient_Fisa (CazID TEXT);");
    schema::CreateOutsideFile(view,
                              "CREATE TABLE Hidden (CazID TEXT); CREATE VIEW Pacient_Fisa AS "
                              "SELECT CazID FROM Hidden;");
    // One reader opens the file, the other (the application's) attaches it.
    ado::Connection reader;
    test_support::PointLink(link, clean);
    tarvelin::CheckCallerFile(link, {reader, *Shared()});
    test_support::PointLink(link, view);
    ado::ConnectionOptions options;
    options.dataSource = link;
    for (const auto& raised :
         {RaisedBy([&] { reader.Open(options); }), RaisedBy([&] {
              Shared()->Execute("DELETE FROM Pacient_Fisa IN " + ado::QuoteText(link, '\''));
          })}) {
        EXPECT_EQ(raised.number, automation::errors::kBusiness);
        EXPECT_EQ(raised.description, tarvelin::kFileDefinesCode);
    }
}

}  // namespace
