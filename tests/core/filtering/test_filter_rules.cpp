/*
 * Pins down what a filter rule accepts and how a chain of rules treats a record. The rows of the
 * accepts test go through FilterRule::accepts and again through a chain holding just that rule, so
 * the two ways of judging cannot drift apart. Further tests cover the operation texts, the limits
 * of a held value, the chain's two counters and the rules derived from a log's header. The last
 * one runs derived rules over a real log and is skipped where that log is not present.
 */
#include "core/mapping/ColumnMapping.h"
#include "core/filtering/AutomaticFilters.h"
#include "core/filtering/FilterChain.h"
#include "core/mapping/RecordNumbers.h"
#include "core/filtering/FilterRule.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "support/Datalogs.h"

#include <QTest>

#include <limits>

// The data tables carry both types inside a QVariant, which needs a metatype. The declarations
// must stand outside any namespace and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(FilterOperation)
Q_DECLARE_METATYPE(FilterRule)

namespace {

// The chain's verdict on one record, its numbers read afresh.
bool passes(FilterChain &chain, const CsvRecord &record)
{
    RecordNumbers numbers;
    // The numbers must be started on this record before the chain asks for them. A new object per
    // call means nothing read from an earlier record can answer for this one.
    numbers.start(record);
    return chain.passes_filters(record, numbers);
}

// Fields are appended as they are, with no CSV parsing, so blanks, tabs and a comma as in "1,000"
// reach the rule unchanged. The position in the list is the column number.
CsvRecord record_of(const QStringList &fields)
{
    CsvRecord record;
    for (const QString &field : fields)
        record.append_field(field);
    return record;
}

} // namespace

namespace QTest {
template <>
char *toString(const FilterRule &rule)
{
    // QTest frees the text with delete[], so it gets a copy from qstrdup; the bytes behind
    // constData are gone when the statement ends.
    return qstrdup(QStringLiteral("{%1, %2, %3}")
                       .arg(rule.column)
                       .arg(operation_text(rule.operation))
                       .arg(rule.value)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// The dictionary member gets no header in these tests. The tests that derive rules from a header
// build a dictionary of their own.
class TestFilterRules : public QObject {
    Q_OBJECT

    ParameterDictionary dictionary;

private slots:
    void accepts_data()
    {
        QTest::addColumn<FilterOperation>("operation");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("accepted");
        using Op = FilterOperation;
        // The truth words are closed, on, true and 1 in upper or lower case, and the whole field
        // must match: " on" fails for its blank, "1.0" although it equals 1.
        QTest::newRow("TRUE: closed") << Op::IsTrue << 0.0 << "Closed" << true;
        QTest::newRow("TRUE: any case") << Op::IsTrue << 0.0 << "cLoSeD" << true;
        QTest::newRow("TRUE: ON") << Op::IsTrue << 0.0 << "ON" << true;
        QTest::newRow("TRUE: 1") << Op::IsTrue << 0.0 << "1" << true;
        QTest::newRow("TRUE: open") << Op::IsTrue << 0.0 << "open" << false;
        QTest::newRow("TRUE: leading blank") << Op::IsTrue << 0.0 << " on" << false;
        QTest::newRow("TRUE: 1.0 is no word") << Op::IsTrue << 0.0 << "1.0" << false;
        QTest::newRow("TRUE: empty") << Op::IsTrue << 0.0 << "" << false;
        // IsFalse accepts whatever is not a truth word, so "2", "maybe" and an empty field pass
        // too.
        QTest::newRow("FALSE: 2") << Op::IsFalse << 0.0 << "2" << true;
        QTest::newRow("FALSE: maybe") << Op::IsFalse << 0.0 << "maybe" << true;
        QTest::newRow("FALSE: empty") << Op::IsFalse << 0.0 << "" << true;
        QTest::newRow("FALSE: off") << Op::IsFalse << 0.0 << "Off" << true;
        QTest::newRow("FALSE: 1") << Op::IsFalse << 0.0 << "1" << false;
        QTest::newRow("FALSE: TRUE") << Op::IsFalse << 0.0 << "TRUE" << false;
        QTest::newRow("FALSE: on") << Op::IsFalse << 0.0 << "on" << false;
        // A numeric operation first needs a readable number. Without one the field is rejected
        // even by NotEquals, although "abc" surely is not 5.
        QTest::newRow("!=: abc is no number") << Op::NotEquals << 5.0 << "abc" << false;
        QTest::newRow("!=: 6") << Op::NotEquals << 5.0 << "6" << true;
        QTest::newRow("!=: 5.0") << Op::NotEquals << 5.0 << "5.0" << false;
        QTest::newRow("!=: empty") << Op::NotEquals << 5.0 << "" << false;
        QTest::newRow("<: 6500 of 6500") << Op::LessThan << 6500.0 << "6500" << false;
        QTest::newRow("<: 6499.99") << Op::LessThan << 6500.0 << "6499.99" << true;
        QTest::newRow("<=: 6500") << Op::LessOrEqual << 6500.0 << "6500" << true;
        QTest::newRow(">: 500.01") << Op::GreaterThan << 500.0 << "500.01" << true;
        QTest::newRow(">: 500") << Op::GreaterThan << 500.0 << "500" << false;
        // Numbers may have blanks or a tab around them, unlike the truth words above.
        QTest::newRow(">=: blanks around 60") << Op::GreaterOrEqual << 60.0 << " 60 " << true;
        QTest::newRow(">=: tab before 60") << Op::GreaterOrEqual << 60.0 << "\t60" << true;
        QTest::newRow(">=: 59.99") << Op::GreaterOrEqual << 60.0 << "59.99" << false;
        QTest::newRow("=: exact") << Op::Equals << 0.1 << "0.1" << true;
        QTest::newRow("=: exponent") << Op::Equals << 1000.0 << "1e3" << true;
        QTest::newRow("=: upper exponent") << Op::Equals << 1000.0 << "1E+3" << true;
        QTest::newRow("=: digit grouping") << Op::Equals << 1000.0 << "1,000" << false;
        // Read as 1000 or cut short to 1, "1,000" would differ from 5 and pass. The rejection
        // shows that no number is read at all.
        QTest::newRow("!=: digit grouping") << Op::NotEquals << 5.0 << "1,000" << false;
        QTest::newRow(">: decimal comma") << Op::GreaterThan << 0.0 << "12,5" << false;
        // The texts nan and inf do not count as numbers, nor does a number that overflows: -1e999
        // would become minus infinity and pass as less than 6500. In plain floating-point terms
        // nan != 5 holds as well, so that row needs the same check.
        QTest::newRow("<: nan") << Op::LessThan << 6500.0 << "nan" << false;
        QTest::newRow("!=: nan") << Op::NotEquals << 5.0 << "nan" << false;
        QTest::newRow(">: inf") << Op::GreaterThan << 500.0 << "inf" << false;
        QTest::newRow("<: -inf") << Op::LessThan << 6500.0 << "-inf" << false;
        QTest::newRow("<: overflowing exponent") << Op::LessThan << 6500.0 << "-1e999" << false;
        QTest::newRow("<=: minus zero") << Op::LessOrEqual << 0.0 << "-0" << true;
        // A NaN on the rule's side follows the usual comparison rules: != holds and the others
        // fail. Writing <= as "not greater" would turn the <= row into an acceptance.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("!=: a NaN value") << Op::NotEquals << nan << "5" << true;
        QTest::newRow("=: a NaN value") << Op::Equals << nan << "5" << false;
        QTest::newRow("<=: a NaN value") << Op::LessOrEqual << nan << "5" << false;
        QTest::newRow(">=: a NaN value") << Op::GreaterOrEqual << nan << "5" << false;
        // On a column the record has, an undefined operation rejects, and so do codes outside the
        // known range such as 8 and -2.
        QTest::newRow("UNDEFD: number") << Op::Undefined << 0.0 << "0" << false;
        QTest::newRow("UNDEFD: TRUE word") << Op::Undefined << 0.0 << "on" << false;
        QTest::newRow("unknown code") << static_cast<Op>(8) << 0.0 << "0" << false;
        QTest::newRow("negative unknown code") << static_cast<Op>(-2) << 0.0 << "0" << false;
    }

    void accepts()
    {
        QFETCH(FilterOperation, operation);
        QFETCH(double, value);
        QFETCH(QString, field);
        QFETCH(bool, accepted);
        // The field sits between two others, so a column number off by one would read "x" or "y"
        // and give itself away in many rows.
        const CsvRecord record = record_of({QStringLiteral("x"), field, QStringLiteral("y")});
        const FilterRule rule{1, operation, value};
        QCOMPARE(rule.accepts(record, dictionary), accepted);
        // The chain compares in its own loop: it must judge alike.
        FilterChain chain({rule}, dictionary);
        QCOMPARE(passes(chain, record), accepted);
    }

    // The record has columns 0 and 1. A rule on a column outside them lets the record pass, and
    // this is settled before the operation counts: Undefined rejects in the table above but
    // accepts here.
    void column_outside_the_record_accepts_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<FilterOperation>("operation");
        QTest::newRow("none chosen") << -1 << FilterOperation::GreaterThan;
        QTest::newRow("far negative") << -7 << FilterOperation::IsTrue;
        QTest::newRow("one past the last") << 2 << FilterOperation::LessThan;
        QTest::newRow("far past") << 1000 << FilterOperation::IsFalse;
        QTest::newRow("undefined operation") << 2 << FilterOperation::Undefined;
    }

    void column_outside_the_record_accepts()
    {
        QFETCH(int, column);
        QFETCH(FilterOperation, operation);
        const CsvRecord record = record_of({QStringLiteral("abc"), QStringLiteral("open")});
        // The inner parentheses keep the commas between the braces from splitting the macro's
        // argument.
        QVERIFY((FilterRule{column, operation, 0}.accepts(record, dictionary)));
    }

    void operation_texts()
    {
        // The list starts at code -1, hence the index code + 1: code 0 is "<" and code 7 is
        // "FALSE". Codes -1 and 8 lie just outside and read UNDEFD.
        const QStringList expected{"UNDEFD", "<", "<=", ">", ">=", "=", "!=", "TRUE", "FALSE", "UNDEFD"};
        for (int code = -1; code <= 8; ++code)
            QCOMPARE(operation_text(static_cast<FilterOperation>(code)), expected.at(code + 1));
        QCOMPARE(operation_text(static_cast<FilterOperation>(-5)), QStringLiteral("UNDEFD"));
    }

    // A held value has two decimals and stays within -99999 and 99999. 99999.006 would round to
    // 99999.01, past the top, and so ends at 99999.
    void held_value_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("held");
        QTest::newRow("two decimals kept") << 12.34 << 12.34;
        QTest::newRow("third decimal rounds") << 1.236 << 1.24;
        QTest::newRow("negative rounds") << -1.236 << -1.24;
        QTest::newRow("at the top") << 99999.0 << 99999.0;
        QTest::newRow("rounds past the top") << 99999.006 << 99999.0;
        QTest::newRow("above the top") << 123456.0 << 99999.0;
        QTest::newRow("below the bottom") << -1e300 << -99999.0;
        QTest::newRow("automatic value") << double(6500.0f) << 6500.0;
    }

    void held_value()
    {
        QFETCH(double, value);
        QFETCH(double, held);
        // QCOMPARE allows doubles a tiny relative difference, so 1.236 need not round to the very
        // last bit of 1.24.
        QCOMPARE(held_filter_value(value), held);
    }

    // With no rule to fail, a record passes even when it has no fields, and it is still counted.
    void empty_chain_accepts_and_counts()
    {
        FilterChain chain({}, dictionary);
        QVERIFY(passes(chain, record_of({QStringLiteral("abc")})));
        QVERIFY(passes(chain, CsvRecord()));
        QCOMPARE(chain.records_accepted(), quint64(2));
        QCOMPARE(chain.records_rejected(), quint64(0));
    }

    void chain_counts_one_rejection_per_record()
    {
        // Three rules on columns 0, 1, 2; each record names which of them fail.
        FilterChain chain({{0, FilterOperation::GreaterThan, 500},
                           {1, FilterOperation::IsTrue, 0},
                           {2, FilterOperation::LessThan, 10}},
                          dictionary);
        const auto pass = [&](const char *rpm, const char *loop, const char *tps) {
            return passes(chain, 
                record_of({QString::fromLatin1(rpm), QString::fromLatin1(loop), QString::fromLatin1(tps)}));
        };
        // 100 is not above 500, "open" is no truth word and 50 is not below 10.
        QVERIFY(!pass("100", "open", "50")); // all three fail: still one rejection
        QCOMPARE(chain.records_rejected(), quint64(1));
        QVERIFY(!pass("900", "open", "5")); // only the middle one fails
        QVERIFY(!pass("900", "on", "abc")); // only the last one fails
        QVERIFY(pass("900", "on", "5"));
        QVERIFY(pass("900", "CLOSED", " 9.99 "));
        // Five records went in, and the counters add up to five: a record counts once, as accepted
        // or as rejected.
        QCOMPARE(chain.records_rejected(), quint64(3));
        QCOMPARE(chain.records_accepted(), quint64(2));
    }

    // Neither rule has a column in this one-field record. Were the undefined rule judged it would
    // reject, so passing shows that rules without a column are skipped.
    void chain_skips_inert_rules()
    {
        FilterChain chain({{-1, FilterOperation::Undefined, 0}, {5, FilterOperation::IsTrue, 0}}, dictionary);
        QVERIFY(passes(chain, record_of({QStringLiteral("off")})));
        QCOMPARE(chain.records_accepted(), quint64(1));
    }

    // The expected rules name columns by their position in the header. The comparison minds the
    // order, which follows the parameters: RPM above 500 and below 6500, throttle, coolant, closed
    // loop, then power enrichment.
    void automatic_filters_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QVector<FilterRule>>("rules");
        using Op = FilterOperation;
        QTest::newRow("all six")
            << QStringList{"Time", "TPS", "Engine Speed", "Coolant Temp", "Loop Status", "PE"}
            << QVector<FilterRule>{{2, Op::GreaterThan, 500}, {2, Op::LessThan, 6500}, {1, Op::GreaterThan, 1},
                                   {3, Op::GreaterOrEqual, 60}, {4, Op::IsTrue, 0}, {5, Op::IsFalse, 0}};
        // The header is shuffled but the rules keep their order, so column 2 comes first and
        // column 0 last. A missing column just leaves its rule out.
        QTest::newRow("no TPS column")
            << QStringList{"PE", "loop status", "Engine RPM", "cooltmp"}
            << QVector<FilterRule>{{2, Op::GreaterThan, 500}, {2, Op::LessThan, 6500}, {3, Op::GreaterOrEqual, 60},
                                   {1, Op::IsTrue, 0}, {0, Op::IsFalse, 0}};
        QTest::newRow("nothing detected") << QStringList{"A", "B"} << QVector<FilterRule>{};
        QTest::newRow("no header") << QStringList{} << QVector<FilterRule>{};
    }

    void automatic_filters()
    {
        QFETCH(QStringList, header);
        QFETCH(QVector<FilterRule>, rules);
        ParameterDictionary detected;
        detected.set_header(header);
        // The leading :: is needed because this slot has the same name as the function and hides
        // it.
        QCOMPARE(::automatic_filters(ColumnMapping::of_dictionary(detected)), rules);
    }

    void automatic_filters_on_a_real_log()
    {
        const QString path = Datalogs::path("obd1-gm_two-bank_blm-int_knockcounts_onoff-flags.csv");
        if (path.isEmpty())
            QSKIP("shared datalogs not present");
        LogFile log(path, nullptr);
        QVERIFY2(log.is_valid(), qPrintable(log.error_message()));
        ParameterDictionary detected;
        detected.set_header(log.header());
        const QVector<FilterRule> rules = ::automatic_filters(ColumnMapping::of_dictionary(detected));
        // Its throttle column carries a unit, so no TPS rule; the ON/OFF flags are truth words.
        QCOMPARE(rules.size(), 5);
        FilterChain chain(rules, detected);
        // Reading goes on from the log's current place, so the log is set back before counting.
        log.rewind();
        CsvRecord record;
        while (log.read_record(record))
            passes(chain, record);
        // The verdicts were dropped in the loop since the chain keeps count itself. The two
        // figures add up to 9758 records, so a change in how the log is read shows here too.
        QCOMPARE(chain.records_accepted(), quint64(8464));
        QCOMPARE(chain.records_rejected(), quint64(1294));
    }
};

// The guiless main starts no graphical application, so the test runs without a display. The moc
// include below it is needed because the class with Q_OBJECT lives in a .cpp file.
QTEST_GUILESS_MAIN(TestFilterRules)
#include "test_filter_rules.moc"
