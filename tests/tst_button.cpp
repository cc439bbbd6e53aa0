// The dialog button: Enter and Esc reach the default and cancel buttons, a click runs OnClick
// and then ends the dialog with the button's modal result, also when OnClick fails.

#include "platform/app/application.h"
#include "platform/controls/button.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Drives a real dialog with a line edit, a default button and a cancel button through key presses
// and mouse clicks, then checks the OnClick calls, the dialog's result and whether it is still
// open. Each test builds its own dialog, and message boxes are caught in m_errors for the length
// of a test, so an error raised by OnClick can be compared instead of waiting for someone to close
// it.
class tst_Button : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keysReachTheirButton_data();
    void keysReachTheirButton();
    void clickEndsDialogWithModalResultAfterOnClick();
    void onClickThatClosesDecidesTheResult();
    void failingOnClickGoesToErrorBoxAndStillEnds();
    void withoutModalResultDialogStaysOpen();
    void cancelCanBeTakenBack();

private:
    // The widgets are children of the dialog, which deletes them; the pointers merely give the
    // tests access and must not outlive it.
    struct Box
    {
        QDialog dialog;
        QLineEdit *edit = nullptr;
        TButton *ok = nullptr;
        TButton *cancel = nullptr;
    };
    void build(Box &box);
    std::vector<std::string> m_errors;
};

// Runs before each test and each data row, so errors from an earlier one can't be counted again.
void tst_Button::init()
{
    m_errors.clear();
    Application().setBoxRecorder(
        [this](MessageKind, const std::string &, const std::string &text) { m_errors.push_back(text); });
}

void tst_Button::cleanup()
{
    // The recorder holds a pointer to this object, so it is taken out again after each test,
    // failed ones included.
    Application().setBoxRecorder({});
}

// Leaves the dialog hidden, so that a test can set OnClick and change the buttons before it is
// shown.
void tst_Button::build(Box &box)
{
    auto *layout = new QVBoxLayout(&box.dialog);
    box.edit = new QLineEdit(&box.dialog);
    box.ok = new TButton(&box.dialog);
    box.ok->setText("OK");
    box.ok->setDefault(true);
    box.ok->setModalResult(1);
    box.cancel = new TButton(&box.dialog);
    box.cancel->setText("Cancel");
    box.cancel->setCancel(true);
    // 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0). A result of 2 therefore proves
    // that the cancel button ended the dialog and not the dialog's own handling of Esc.
    box.cancel->setModalResult(2);
    layout->addWidget(box.edit);
    layout->addWidget(box.ok);
    layout->addWidget(box.cancel);
}

// focusOnEdit chooses where the key is pressed: in the line edit or on the default button. The
// click counts show that one button reacts and the other doesn't.
void tst_Button::keysReachTheirButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("focusOnEdit");
    QTest::addColumn<int>("okClicks");
    QTest::addColumn<int>("cancelClicks");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter in a line edit clicks the default") << int(Qt::Key_Return) << true << 1 << 0 << 1;
    QTest::newRow("Esc in a line edit clicks the cancel button") << int(Qt::Key_Escape) << true << 0 << 1 << 2;
    QTest::newRow("Esc on the default button clicks cancel") << int(Qt::Key_Escape) << false << 0 << 1 << 2;
    // Key_Enter is the key on the number pad; the first row uses Key_Return, so both are covered.
    QTest::newRow("Enter on the focused default clicks it") << int(Qt::Key_Enter) << false << 1 << 0 << 1;
}

void tst_Button::keysReachTheirButton()
{
    QFETCH(int, key);
    QFETCH(bool, focusOnEdit);
    QFETCH(int, okClicks);
    QFETCH(int, cancelClicks);
    QFETCH(int, result);

    Box box;
    build(box);
    int ok = 0;
    int cancel = 0;
    box.ok->OnClick = [&] { ++ok; };
    box.cancel->OnClick = [&] { ++cancel; };
    box.dialog.show();
    // Keyboard focus needs the active window, so being visible isn't enough here as it is in the
    // mouse tests.
    QVERIFY(QTest::qWaitForWindowActive(&box.dialog));
    // The two branches have different pointer types; the cast gives them QWidget * in common.
    QWidget *target = focusOnEdit ? static_cast<QWidget *>(box.edit) : box.ok;
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key));
    QTRY_VERIFY(!box.dialog.isVisible());
    QCOMPARE(ok, okClicks);
    QCOMPARE(cancel, cancelClicks);
    QCOMPARE(box.dialog.result(), result);
}

void tst_Button::clickEndsDialogWithModalResultAfterOnClick()
{
    Box box;
    build(box);
    bool visibleInOnClick = false;
    // -1 is no result the dialog takes here, so it would show that OnClick never ran.
    int resultInOnClick = -1;
    box.ok->OnClick = [&] {
        visibleInOnClick = box.dialog.isVisible();
        resultInOnClick = box.dialog.result();
    };
    box.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.dialog));
    // The spy must be in place before the click, or the signal would be missed.
    QSignalSpy finished(&box.dialog, &QDialog::finished);

    QTest::mouseClick(box.ok, Qt::LeftButton);
    QVERIFY(visibleInOnClick);
    QCOMPARE(resultInOnClick, 1); // set before OnClick runs
    QVERIFY(!box.dialog.isVisible());
    // One signal, carrying 1: the button ends the dialog once, and after OnClick, which still saw
    // it open.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 1);
}

// Closing a dialog rejects it. The button's own result of 1, set before OnClick ran, must not be
// applied again afterwards.
void tst_Button::onClickThatClosesDecidesTheResult()
{
    Box box;
    build(box);
    box.ok->OnClick = [&] { box.dialog.close(); };
    box.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.dialog));
    QSignalSpy finished(&box.dialog, &QDialog::finished);

    QTest::mouseClick(box.ok, Qt::LeftButton);
    QVERIFY(!box.dialog.isVisible());
    QCOMPARE(finished.count(), 1); // ended once, by the close
    QCOMPARE(box.dialog.result(), int(QDialog::Rejected));
}

void tst_Button::failingOnClickGoesToErrorBoxAndStillEnds()
{
    Box box;
    build(box);
    box.ok->OnClick = [] { throw std::runtime_error("boom"); };
    box.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.dialog));

    QTest::mouseClick(box.ok, Qt::LeftButton);
    // The exception's text reaches the box with a full stop added, and the vector comparison also
    // rules out a second box.
    QCOMPARE(m_errors, std::vector<std::string> {"boom."});
    QVERIFY(!box.dialog.isVisible());
    QCOMPARE(box.dialog.result(), 1);
}

void tst_Button::withoutModalResultDialogStaysOpen()
{
    Box box;
    build(box);
    // With a modal result of 0 the button runs OnClick and leaves the dialog alone.
    box.ok->setModalResult(0);
    int clicks = 0;
    box.ok->OnClick = [&] { ++clicks; };
    box.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.dialog));

    QTest::mouseClick(box.ok, Qt::LeftButton);
    // A second click shows that the first left the button in working order.
    QTest::mouseClick(box.ok, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QVERIFY(box.dialog.isVisible());
}

void tst_Button::cancelCanBeTakenBack()
{
    Box box;
    build(box);
    QVERIFY(box.cancel->Cancel());
    box.cancel->setCancel(false);
    QVERIFY(!box.cancel->Cancel());
    int cancel = 0;
    box.cancel->OnClick = [&] { ++cancel; };
    box.dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&box.dialog));
    box.edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box.edit));

    // Esc is then the dialog's own: it rejects without clicking anything.
    QTest::keyClick(box.edit, Qt::Key_Escape);
    QTRY_VERIFY(!box.dialog.isVisible());
    QCOMPARE(cancel, 0);
    // Rejected is 0. Had the button still answered to Esc, this would be its modal result, 2.
    QCOMPARE(box.dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(tst_Button)
#include "tst_button.moc"
