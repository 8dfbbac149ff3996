/*
 * Fills a class cache with classes 1, 2 and 7 and makes 2 secondary, then shows the class choice
 * for result entry. The view must follow the model: the names appear on the boxes, a secondary or
 * unset class is disabled, and each tooltip is the model's hint. Ticking 7 and then 1 and pressing
 * OK closes the view and hands back "1, 7", in class number order rather than click order.
 */
#include "data/ClassCache.h"
#include "entry/TDlgMehrKl.h"
#include "ui/DlgMehrKlView.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(DlgMehrKlViewTest, BoxesFollowTheModelAndOkHandsBackTheChoice)
{
    ClassCache cache;
    for (int n : {1, 2, 7}) {
        cache[n].exists = true;
        cache[n].kind = ClassKind::Primary;
        cache[n].name = QStringLiteral("Klasse %1").arg(n);
    }
    cache[2].kind = ClassKind::Secondary;
    TDlgMehrKl model(cache);
    // The view lives only inside the slot that showRequested reaches, and the choice made there
    // comes back through Show's outcome.
    QObject::connect(&model, &TDlgMehrKl::showRequested, [&] {
        DlgMehrKlView view(model);
        view.show();
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Auswahl von Klassen"));
        EXPECT_EQ(view.box(7)->text(), QStringLiteral("7  Klasse 7"));
        EXPECT_FALSE(view.box(2)->isEnabled()); // a secondary class takes no results
        // Class 15 was never set in the cache, so its box is disabled too.
        EXPECT_FALSE(view.box(15)->isEnabled());
        EXPECT_EQ(view.box(1)->toolTip(), model.hint(1));
        view.box(7)->click();
        view.box(1)->click();
        QPushButton *ok = nullptr;
        for (QPushButton *b : view.findChildren<QPushButton *>())
            if (b->text() == QLatin1String("OK"))
                ok = b;
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->toolTip(), QStringLiteral("Diese Klassen-Auswahl übernehmen."));
        if (qEnvironmentVariableIsSet("KELVANE_SHOT"))
            view.grab().save(qEnvironmentVariable("KELVANE_SHOT"));
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_FALSE(view.isVisible());
    });
    const auto outcome = model.Show(ClassSelectionUse::ResultEntry);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.choice, QStringLiteral("1, 7"));
}

} // namespace
} // namespace kelvane
