#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "series/card_rows.h"

namespace brenvola {

// This run's cards as the rows tell them: every write done and checked and
// every failure since the window opened (a row gone keeps its count), and
// the cards waiting for confirmation now. Watches the rows' own changes:
// whatever sets a row's result is counted, with nothing to call.
class RunCount : public QObject {
public:
    explicit RunCount(CardRowsModel* rows);

    int Done() const { return done_; }
    int Failed() const { return failed_; }
    int Waiting() const;
    // "12 gravados e conferidos · 1 falhou · 2 aguardando confirmação"; the
    // failures and the waiting only when there are some.
    QString Text() const;

    // Called after every change of the count; finished is Done or Failed
    // for a row that just became so, None otherwise.
    void SetOnChange(std::function<void(RowResultKind finished)> onChange) {
        onChange_ = std::move(onChange);
    }

private:
    void Look(int first, int last);
    void Tell(RowResultKind finished);

    CardRowsModel* rows_;
    std::vector<RowResultKind> seen_; // each row's kind when last looked at
    int done_ = 0;
    int failed_ = 0;
    std::function<void(RowResultKind)> onChange_;
};

} // namespace brenvola
