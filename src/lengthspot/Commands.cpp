/*
 * Registers the length and spot commands in the table by number. Most go in by class; the two
 * deletions go in through factories that give the shared delete command its kind.
 */
#include "lengthspot/Commands.h"

#include <memory>

#include "lengthspot/edit/DeleteCopy.h"
#include "lengthspot/edit/MeasureEdit.h"
#include "lengthspot/length/LengthCorners.h"
#include "lengthspot/length/PartitionCommand.h"
#include "lengthspot/spot/SpotCommand.h"

namespace lengthspot {

void registerLengthSpotCommands(cmd::CommandTable& table) {
  table.add<clsCmdPartition>(kCmdPartition);
  table.add<clsCmdSpot>(kCmdSpot);
  table.add<clsCmdPartitionEdit>(kCmdPartitionEdit);
  table.add<clsCmdSpotEdit>(kCmdSpotEdit);
  table.add(kCmdPartitionDelete, [] { return std::make_unique<clsCmdMeasureDelete>(kLengthDelete); });
  table.add(kCmdSpotDelete, [] { return std::make_unique<clsCmdMeasureDelete>(kSpotDelete); });
  table.add<clsCmdPartitionCopy>(kCmdPartitionCopy);
  // registerLengthCorners takes no table and is called after all the table entries.
  registerLengthCorners();
}

}  // namespace lengthspot
