/*
 * Passes each file dialog request of the operations through fileDialogFor and checks that title,
 * pattern and button come out unchanged, with a help topic and the shared history added.
 */
#include <gtest/gtest.h>

#include "comms/eprom.h"
#include "shell/fileflows.h"
#include "shell/helpctxs.h"

namespace {

// The screen keeps the flows' request and adds its help topic and the image names' history.
TEST(ScreenFileDialog, EachOperationGetsItsTopicAndTheImageHistory) {
    // The read target gets the save topic, the three sources the open topic. The rows refer to the
    // shared requests and do not copy them.
    const struct {
        const FileDialogRequest& request;
        unsigned helpCtx;
    } cases[] = {
        {kReadTargetDialog, hcSaveAsDialog},
        {kProgramSourceDialog, hcOpenDialog},
        {kVerifySourceDialog, hcOpenDialog},
        {kPrintSourceDialog, hcOpenDialog},
    };
    for (const auto& c : cases) {
        const FileDialogSpec dialog = fileDialogFor(c.request);
        EXPECT_EQ(dialog.helpCtx, c.helpCtx) << c.request.title;
        EXPECT_EQ(dialog.historyId, kImageFileHistory) << c.request.title;
        EXPECT_EQ(dialog.title, c.request.title);
        EXPECT_EQ(dialog.pattern, c.request.pattern);
        EXPECT_EQ(dialog.button, c.request.button);
    }
}

TEST(ScreenFileDialog, KeepsTheProposedFile) {
    FileDialogRequest request = kReadTargetDialog;
    // The change is made to a copy, so the shared request keeps its own proposal for other tests.
    request.proposed = "/tmp/radio 7.dat";
    EXPECT_EQ(fileDialogFor(request).proposed, "/tmp/radio 7.dat");
}

}  // namespace
