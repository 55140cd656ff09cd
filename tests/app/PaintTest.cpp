// Painting: the minimised window draws the icon centred on an erased
// background; otherwise the default painting runs. The drag icon is the
// window's icon.

#include "tests/app/EditorDialogFixture.h"

#include "platform/window/Resource.h"

#include <vector>

namespace {

struct IconicCase {
    PixelSize client;
    // The expected top left corner of the icon. Integer division drops the half: a width of 37
    // gives 6 / 2 = 3, 36 gives 5 / 2 = 2, and 32 gives 1 / 2 = 0, so the icon never starts at a
    // negative place in these cases.
    int x;
    int y;
};

void PrintTo(const IconicCase& c, std::ostream* out)
{
    *out << c.client.width << "x" << c.client.height;
}

class IconicPaintTest : public EditorDialogFixture, public ::testing::WithParamInterface<IconicCase> {};

TEST_P(IconicPaintTest, DrawsTheIconCentredOnAnErasedBackground)
{
    const IconicCase& c = GetParam();
    // The window model exists only once the dialog has run, so size and minimised state are set
    // afterwards.
    run();
    model().setIconic(true);
    model().setClientSize(c.client);

    model().paint();

    const std::vector<PaintOp>& log = model().paintLog();
    // Fatal because the indexes below need all four entries. Their order matters too: erasing
    // after drawing would wipe the icon.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].kind, PaintOp::Kind::BeginPaint);
    EXPECT_EQ(log[1].kind, PaintOp::Kind::EraseIconBackground);
    EXPECT_EQ(log[2].kind, PaintOp::Kind::DrawIcon);
    EXPECT_EQ(log[2].x, c.x);
    EXPECT_EQ(log[2].y, c.y);
    EXPECT_EQ(log[2].icon, model().icon(ICON_BIG));
    ASSERT_NE(AfxIconGroup(log[2].icon), nullptr);
    EXPECT_EQ(AfxIconGroup(log[2].icon)->id, 128);
    EXPECT_EQ(log[3].kind, PaintOp::Kind::EndPaint);
}

// x = (width - 32 + 1) / 2, y likewise: odd and even sizes round alike.
INSTANTIATE_TEST_SUITE_P(ClientSizes, IconicPaintTest,
    ::testing::Values(IconicCase{{37, 37}, 3, 3}, IconicCase{{36, 36}, 2, 2}, IconicCase{{100, 51}, 34, 10},
        IconicCase{{32, 33}, 0, 1}),
    [](const ::testing::TestParamInfo<IconicCase>& row) {
        // Gives names such as "37x37", so two rows must not share a client size.
        return std::to_string(row.param.client.width) + "x" + std::to_string(row.param.client.height);
    });

using PaintTest = EditorDialogFixture;

TEST_F(PaintTest, NotMinimisedPaintsTheDefaultWay)
{
    run();
    // One of the sizes from the minimised cases, so only the missing minimised state can account
    // for the different painting.
    model().setClientSize({100, 51});

    model().paint();

    ASSERT_EQ(model().paintLog().size(), 1u);
    EXPECT_EQ(model().paintLog()[0].kind, PaintOp::Kind::Default);
}

TEST_F(PaintTest, DragIconIsTheWindowsIcon)
{
    run();

    // The message result is a plain integer that carries the icon handle, hence the cast.
    const auto icon = reinterpret_cast<HICON>(dialog().SendMessage(WM_QUERYDRAGICON));

    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon, model().icon(ICON_BIG));
    EXPECT_EQ(AfxIconGroup(icon)->id, 128);
}

}  // namespace
