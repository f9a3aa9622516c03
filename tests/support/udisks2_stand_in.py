'''A stand-in for the disks service UDisks2 (org.freedesktop.UDisks2), a
python-dbusmock template for the tests of the card's eject.

It holds the drives, block devices and filesystems the test describes, under
the service's object manager as UDisks2 names them, and each filesystem's
Unmount answers as the test says. Every call is kept by the mock: a test asks
org.freedesktop.DBus.Mock.GetMethodCalls on an object.

Parameters: {"disks": [{"block": "sdb1", "drive": "reader", "serial":
"1A2B-3C4D", "mountPoint": "/media/user/CARD", "unmount": ANSWER}, ...]},
ANSWER being "unmounts" (the mount point goes), "busy" or "not-authorized"
(UDisks2's errors for a volume another program holds and for a mount that
is not the caller's). Blocks of one drive are the slots of one reader.
'''

import dbus
import dbusmock

BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

BLOCK = 'org.freedesktop.UDisks2.Block'
FILESYSTEM = 'org.freedesktop.UDisks2.Filesystem'
DRIVE = 'org.freedesktop.UDisks2.Drive'

# The errors UDisks2 gives, by name, with messages worded as it words them.
REFUSALS = {
    'busy': ('org.freedesktop.UDisks2.Error.DeviceBusy',
             'Error unmounting {device}: target is busy'),
    'not-authorized': ('org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain',
                       'Not authorized to perform operation'),
}


def path_bytes(text):
    '''A path as UDisks2 gives one: bytes ending in a NUL.'''
    return dbus.ByteArray(text.encode('UTF-8') + b'\0')


def unmount_answer(answer, device):
    if answer != 'unmounts' and answer not in REFUSALS:
        raise ValueError(f'unknown unmount answer {answer!r}')

    def unmount(filesystem, _options):
        if answer == 'unmounts':
            filesystem.UpdateProperties(FILESYSTEM, {'MountPoints': dbus.Array([], signature='ay')})
            return
        name, message = REFUSALS[answer]
        raise dbus.exceptions.DBusException(message.format(device=device), name=name)

    return unmount


def load(mock, parameters):
    for disk in parameters.get('disks', []):
        drive = f"{MAIN_OBJ}/drives/{disk['drive']}"
        if drive not in dbusmock.get_objects():
            mock.AddObject(drive, DRIVE, {
                'Removable': dbus.Boolean(True),
                'MediaRemovable': dbus.Boolean(True),
                'Ejectable': dbus.Boolean(True),
                'CanPowerOff': dbus.Boolean(True),
                'ConnectionBus': dbus.String('usb'),
            }, [('Eject', 'a{sv}', '', ''), ('PowerOff', 'a{sv}', '', '')])

        block = f"{MAIN_OBJ}/block_devices/{disk['block']}"
        device = f"/dev/{disk['block']}"
        mock.AddObject(block, BLOCK, {
            'Device': path_bytes(device),
            'PreferredDevice': path_bytes(device),
            'Drive': dbus.ObjectPath(drive),
            'IdUsage': dbus.String('filesystem'),
            'IdType': dbus.String('vfat'),
            'IdUUID': dbus.String(disk.get('serial', '')),
            'IdLabel': dbus.String(disk.get('label', '')),
            'HintSystem': dbus.Boolean(False),
        }, [])
        filesystem = dbusmock.get_object(block)
        mount_points = [path_bytes(disk['mountPoint'])] if disk.get('mountPoint') else []
        filesystem.AddProperties(FILESYSTEM, {
            'MountPoints': dbus.Array(mount_points, signature='ay'),
        })
        filesystem.AddMethods(FILESYSTEM, [
            ('Mount', 'a{sv}', 's', ''),
            ('Unmount', 'a{sv}', '', unmount_answer(disk.get('unmount', 'unmounts'), device)),
        ])
