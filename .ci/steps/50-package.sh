# The Debian package: built from a release build, unpacked and run.
set -euo pipefail
bash tests/package/check_package.sh
