#pragma once

class ZVImproveCourseTableViewCell;

// What a lesson row tells its screen: 0 the badge was tapped, 1 the challenge button.
class ZVImproveCourseTableViewCellDelegate {
public:
    virtual ~ZVImproveCourseTableViewCellDelegate() = default;
    virtual void coureseCell(ZVImproveCourseTableViewCell* cell, unsigned click) = 0;
};
