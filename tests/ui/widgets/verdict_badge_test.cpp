/*
 * Checks that a badge shows the word for its verdict, gives the same word as its accessible name,
 * and keeps its width in a row that is too small.
 */
#include <QHBoxLayout>
#include <gtest/gtest.h>

#include "ui/widgets/verdict_badge.h"

namespace orvane {
namespace {

TEST(VerdictBadgeTest, BadgesKeepTheirNaturalWidthInANarrowRowAndNameTheirVerdict) {
  struct Case {
    Verdict verdict;
    const char* word;
  } cases[] = {{Verdict::safe, "Recognized"},
               {Verdict::caution, "Review carefully"},
               {Verdict::keep, "Keep"},
               {Verdict::unknown, "Unclassified"}};
  for (const auto& c : cases) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* badge = new VerdictBadge(c.verdict, &row);
    layout->addWidget(badge);
    // Ten pixels are too few for these words, so a badge that let the layout squeeze it would end
    // up below its size hint.
    row.resize(10, 30);
    row.show();
    EXPECT_EQ(badge->width(), badge->sizeHint().width()) << c.word;
    EXPECT_EQ(verdictLook(c.verdict).word, c.word);
    EXPECT_EQ(badge->accessibleName(), c.word);
  }
}

}  // namespace
}  // namespace orvane
