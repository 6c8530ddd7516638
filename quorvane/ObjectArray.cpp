/*
 * Keeps the pointers packed in slots 0 to count - 1, in the order they were added, and finds them
 * by linear search.
 */
#include <quorvane/ObjectArray.h>

namespace qv {

void ObjectArray::add(Object* object) {
    if (isFull()) {
        return;
    }
    objects[count++] = object;
}

int ObjectArray::remove(Object* object) {
    const int at = indexOf(object);
    if (at < 0) {
        return -1;
    }
    // Shifting down, rather than moving the last entry into the gap, keeps that order.
    for (int j = at; j < count - 1; ++j) {
        objects[j] = objects[j + 1];
    }
    --count;
    return 0;
}

bool ObjectArray::contains(const Object* object) const { return indexOf(object) >= 0; }

int ObjectArray::indexOf(const Object* object) const {
    for (int i = 0; i < count; ++i) {
        if (objects[i] == object) {
            return i;
        }
    }
    return -1;
}

}  // namespace qv
