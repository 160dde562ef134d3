#pragma once

#include "filters/Predicate.h"

// The media item's values of the predicate keys, read through its filter getters.
class PicPredicateSubject : public PredicateSubject {
public:
    explicit PicPredicateSubject(const MySinglePic& pic) : m_pic(pic) {}
    [[nodiscard]] PredicateValue value(PredicateKey key) const override;
    [[nodiscard]] const MySinglePic* item() const override { return &m_pic; }

    [[nodiscard]] static bool evaluate(const Predicate& predicate, const MySinglePic& pic);

private:
    const MySinglePic& m_pic;
};
