# Sourced by the install tests. install_into BUILD PREFIX LOG installs the
# build into PREFIX, its output in LOG. cmake --install rewrites the build
# folder's install_manifest.txt, which a player's uninstall relies on, so the
# manifest of the last real install is put back afterwards.
install_into() {
  _manifest=$1/install_manifest.txt
  _saved=$3.manifest
  if [ -f "$_manifest" ]; then cp -p "$_manifest" "$_saved"; else rm -f "$_saved"; fi
  _status=0
  timeout 120 cmake --install "$1" --prefix "$2" >"$3" 2>&1 || _status=$?
  if [ -f "$_saved" ]; then mv -f "$_saved" "$_manifest"; else rm -f "$_manifest"; fi
  return "$_status"
}
