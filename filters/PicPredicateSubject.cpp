#include "filters/PicPredicateSubject.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemChangeStates.h"

bool PicPredicateSubject::evaluate(const Predicate& predicate, const MySinglePic& pic) {
    return predicate.evaluate(PicPredicateSubject(pic));
}

PredicateValue PicPredicateSubject::value(PredicateKey key) const {
    const auto text = [](const QString& value) {
        return value.isNull() ? PredicateValue::nil() : PredicateValue::ofText(value);
    };
    const auto number = [](auto value) { return PredicateValue::ofNumber(static_cast<double>(value)); };
    switch (key) {
    case PredicateKey::SpName:
        return text(mediaItem::spName(m_pic));
    case PredicateKey::SpDisplayName:
        return text(mediaItem::spDisplayName(m_pic));
    case PredicateKey::PivMakeModel:
        return text(mediaItem::pivMakeModel(m_pic));
    case PredicateKey::FilterPivMakeModel:
        return text(mediaItem::changeStates(m_pic).filter_pivMakeModel());
    case PredicateKey::FilterPivMakeModelLens:
        return text(mediaItem::changeStates(m_pic).filter_pivMakeModelLens());
    case PredicateKey::FolderName: {
        const MediaFolder* folder = mediaItem::spSingleRealFolder(m_pic);
        return folder ? text(folder->sfFolder()) : PredicateValue::nil();
    }
    case PredicateKey::FilterDateTimeModified: {
        const platform::OptionalDate date = mediaItem::changeStates(m_pic).filter_dateTimeModified();
        return date ? PredicateValue::ofDate(*date) : PredicateValue::nil();
    }
    case PredicateKey::FilterRating:
        return number(mediaItem::changeStates(m_pic).filter_rating());
    case PredicateKey::FilterMediaType:
        return number(mediaItem::changeStates(m_pic).filter_mediaType());
    case PredicateKey::FilterDataSource:
        return number(mediaItem::changeStates(m_pic).filter_dataSource());
    case PredicateKey::FilterMiscState:
        return PredicateValue::nil();
    case PredicateKey::FilterMiscState0:
        return number(mediaItem::changeStates(m_pic).filter_miscState_0());
    case PredicateKey::FilterMiscState1:
        return number(mediaItem::changeStates(m_pic).filter_miscState_1());
    case PredicateKey::FilterMiscState2:
        return number(mediaItem::changeStates(m_pic).filter_miscState_2());
    case PredicateKey::FilterMiscState3:
        return number(mediaItem::changeStates(m_pic).filter_miscState_3());
    case PredicateKey::FilterMiscState4:
        return number(mediaItem::changeStates(m_pic).filter_miscState_4());
    case PredicateKey::FilterMiscState5:
        return number(mediaItem::changeStates(m_pic).filter_miscState_5());
    case PredicateKey::FilterMiscState6:
        return number(mediaItem::changeStates(m_pic).filter_miscState_6());
    case PredicateKey::FilterMiscState7:
        return number(mediaItem::changeStates(m_pic).filter_miscState_7());
    }
    return PredicateValue::nil();
}
